#pragma once

#include <QString>

class QWidget;

// What the user sees when something fails: a modal box and the same text on standard error.
// The caller then ends the program with exit code 1.
void ShowRuntimeError(QWidget *parent, const QString &what);

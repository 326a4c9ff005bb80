#pragma once

#include <QString>

// Where the two files live: beside the program when it runs from a folder of its own that it may
// write to (the portable use), else the user's data folder, made when missing.
QString ProgramDirectory();

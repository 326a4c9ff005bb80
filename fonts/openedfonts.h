// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontfiles.h"
#include "fonts/fontsource.h"

#include <QCollator>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

// How many renamed copies, and of how many bytes, the process keeps at most: each is a
// descriptor and memory of its own for the life of the process.
struct RenamedCopyBounds
{
    int faces = 256;
    qint64 bytes = 512LL << 20;
};

// The installed fonts and the font files opened in this run, as one source: each opened family a
// row of its own among the installed ones, in the same collation.
class OpenedFontSource : public FontSource
{
public:
    explicit OpenedFontSource(const FontSource &installed, RenamedCopyBounds bounds = {});

    struct Added
    {
        QStringList rows;  // the new rows' names
        QStringList usable;  // the files (or renamed copies) to make known to the process
        QStringList overLimit;  // files of faces left out: their renamed copies would pass the bound
    };
    // Joins the faces as rows, in their order. A family whose name a row has already, or one of
    // whose names an installed font answers to, gets a numbered name ("Name #2") and its faces
    // are given under it by renamed copies; so does a second face of one style (another version
    // of the font). A face opened before, or whose file is an installed font (the same file or
    // the same bytes), is left out.
    Added Add(const QList<FontFileFace> &faces);
    // The faces in parts of about `size` faces each, the faces of one family in the same part.
    static QList<QList<FontFileFace>> Parts(const QList<FontFileFace> &faces, qsizetype size);
    // The row's files are in the user's font folder now, at these paths (by the opened path).
    void SetInstalled(const QString &row, const QHash<QString, QString> &copies);
    // The installed files of the row's files when every face of the row is installed already as
    // the same family, style and version; empty otherwise.
    QHash<QString, QString> InstalledAlready(const QString &row) const;
    // Before a row is drawn, installed or counted: whether its files still hold what was read
    // (size, time, the same file). A changed file is read again: the row takes its faces when they
    // are the row's family, else the row is lost and the faces are added as rows of their own.
    // A row whose file went is lost. usable says whether the row may be used now.
    struct Rechecked
    {
        bool usable = true;
        bool changed = false;  // the row or the list changed: show it again
        Added added;
    };
    Rechecked Recheck(const QString &row);
    // What an opened file holds now, as read (on any thread) when its state was `state` (none:
    // nothing there). The same families in the same styles are a new version of the file's rows:
    // copies of it under a family of the program's own are made, which the page and the preview
    // draw. While it is gone, or no regular file, its rows are lost, and they come back with it;
    // while it is not whole or no font, they keep the version read; when it holds other fonts,
    // they are lost and the fonts are added as rows of their own.
    struct Reread
    {
        QStringList rows;  // rows whose state changed
        Added added;
    };
    // copies: of the reading's faces, made with it off the window's thread (CopiesFor); those
    // taken are the new version's, the others are let go.
    Reread TakeReading(const QString &path, const std::optional<FileIdentity> &state, const FontFileReading &reading,
                       const QList<RenamedFace> &copies = {});
    // Copies of the faces of a reading under families of their own, one for each family: what a
    // new version of their rows will be drawn from. On any thread.
    static QList<RenamedFace> CopiesFor(const FontFileReading &reading);
    // Every file that opened rows read, to be watched.
    QStringList OpenedFiles() const;
    RenamedCopyBounds Bounds() const { return m_bounds; }
    int OpenedCount() const { return static_cast<int>(m_rows.size()); }

    int FontCount() const override;
    QString FontName(int index) const override;
    FamilyDetails Details(const QString &family) const override;
    QList<FaceFacts> Faces(const QString &family) const override;
    QString MissingCharacters(const QString &family, const QString &text) const override;
    bool HasAllCharacters(const QString &family, const QString &text) const override;
    QString JapaneseStandIn(const QString &family) const override;
    QStringList LayoutFeatures(const QString &family) const override;
    std::optional<FaceCoverage> Coverage(const QString &family) const override;
    std::optional<FaceCoverage> SetCoverage(const QString &family) const override;
    bool MeantForJapanese(const QString &family) const override;
    QStringList FilesNotInstalled(const QString &family) const override;
    bool InstallRestricted(const QString &family) const override;
    std::optional<LostFile> Lost(const QString &family) const override;
    std::optional<FileRead> LastRead(const QString &family) const override;

private:
    struct Row
    {
        FamilyDetails details;
        QList<FontFileFace> faces;
        QList<FaceFacts> facts;
        bool renamed = false;
        bool installed = false;
        std::optional<LostFile> lost;
        bool replaced = false;  // lost to other fonts of its file, for good
        QString family;  // of its faces, before any number
        int version = 0;  // of the program's copies
        QDateTime read;
        FileNow now = FileNow::Read;
        bool drawn = false;  // asked for before it was drawn: the engine may hold its fonts
    };
    Reread Take(const QString &path, const std::optional<FileIdentity> &state, const FontFileReading &reading);
    // The state of a file when it was last looked at.
    std::optional<FileIdentity> Seen(const QString &path, const Row &row) const;
    // Copies of the faces under a family of the program's own; from the kept bytes when asked.
    bool NewVersion(Row &row, const QList<FontFileFace> &faces, Added &added, bool fromKept = false);
    // A row drawn from its own files keeps their bytes as read, for when they go bad.
    void KeepDrawn(Row &row, Added &added);
    void ForgetKept(const QString &path);
    // Whether the row's files are as they were read; a row lost already is not.
    bool Unchanged(const Row &row) const;
    const Row *Find(const QString &family) const;
    const FontFileFace &Regular(const Row &row) const;
    bool Taken(const QString &name) const;
    bool IsInstalledFile(const QString &path);
    void Order();

    const FontSource &m_installed;
    QStringList m_installedNames;
    QSet<QString> m_installedSet;
    bool m_read = false;
    std::vector<Row> m_rows;
    QHash<QString, std::size_t> m_byName;
    QSet<QString> m_openedFaces;  // "path#index"
    QHash<QString, std::optional<FileIdentity>> m_seen;
    const QList<RenamedFace> *m_prepared = nullptr;  // while a reading is taken
    const QList<FontFileFace> *m_preparedFaces = nullptr;
    QSet<int> m_preparedTaken;
    QHash<QString, MemoryCopy> m_kept;  // the bytes of files as read, while rows are drawn from them
    bool m_filesIndexed = false;
    QSet<QPair<quint64, quint64>> m_installedFiles;  // device and inode
    QMultiHash<qint64, QString> m_installedBySize;
    RenamedCopyBounds m_bounds;
    // The files given to the process under each family name: static faces, variable fonts.
    QHash<QString, QSet<QString>> m_givenByStatic;
    QHash<QString, QSet<QString>> m_givenByVariable;
    QHash<QString, int> m_nextNumber;  // where to look for a free "Name #N"
    int m_copies = 0;
    qint64 m_copyBytes = 0;
    QStringList m_order;
    QCollator m_collator;
};

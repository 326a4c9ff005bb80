// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>

// What a face's own tables say of it, for a proof sheet.
struct ProofFacts
{
    bool readable = false;  // a regular file FreeType could open at that index
    bool scalable = false;  // has outlines
    QString fullName;  // name ID 4
    QString postscript;  // name ID 6
    QString version;  // name ID 5
    QString foundry;  // name ID 8
    QString designer;  // name ID 9
    QString licence;  // name ID 13, its first line
    QString licenceUrl;  // name ID 14
    QString format;  // "TrueType", "CFF"
    int fsType = 0;  // OS/2 embedding bits; 0 where there is no OS/2 table
    bool namedInstance = false;  // of a variable font: cairo embeds such a face without its name
};
ProofFacts ReadProofFacts(const QString &file, int index);

// How a face may go into the PDF, by its embedding bits and outlines.
enum class ProofEmbedding {
    Embedded,  // installable: embedded, subset
    Restricted,  // preview & print or editable: embedded, subset, and said so
    Outlines,  // restricted licence, no subsetting, bitmaps only, or an instance of a variable
    // font: drawn as outlines, no font
    Nothing,  // no outlines or no file: not drawn at all
};
ProofEmbedding EmbeddingOf(const ProofFacts &facts);

enum class ProofPaper { A4, A3, B5, B4 };
// Width and height in points: ISO A, JIS B (as Japanese printers mean B5 and B4).
struct PaperPoints
{
    double width;
    double height;
};
PaperPoints PaperSize(ProofPaper paper);
// "A4" ... ; none for another name.
bool ParsePaper(const QString &name, ProofPaper &paper);

// One font's block: the words above its sample, and the face to set it in.
struct ProofBlock
{
    QString heading;  // "1  Noto Serif CJK JP"
    QStringList lines;  // the facts in words
    QString file;
    int index = 0;
    // A variable font set at other coordinates than its face's, by axis tag.
    QMap<QString, double> axes{};
    ProofEmbedding embedding = ProofEmbedding::Embedded;
};

// Everything the sheet shows, in words already; the writer lays it out.
struct ProofDocument
{
    ProofPaper paper = ProofPaper::A4;
    QString header;  // the set's name and the date
    QString restrictedNote;  // put in the header of a page with a restricted font
    QString footer;  // the options in words
    QString pageNumber;  // "%1": the page's number
    QString sample;
    double size = 30;  // points
    bool vertical = false;
    QStringList features;  // as HarfBuzz takes them, "vpal"
    QStringList waterfallFeatures;  // the waterfall is set across, with the features of that
    double letterSpacing = 0;  // em
    double lineHeight = 0;  // times the size; 0: the font's own
    QList<double> waterfall;  // sizes in points
    QString wordsFamily = QStringLiteral("sans-serif");
    // Said in a block whose face Pango cannot set (Type 1, bitmap formats): its sample is left out.
    QString notSetNote;
    QList<ProofBlock> blocks;
};

// Counts what is done, read from another thread; set `cancel` to stop.
struct ProofProgress
{
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> cancel{false};
};

struct ProofResult
{
    QByteArray pdf;  // empty on failure
    QString error;  // what went wrong, in the library's words
    int pages = 0;
    QList<int> notSet;  // the blocks whose face could not be set
};

// The PDF, made in memory with cairo's PDF surface and Pango. Each sample is set in its block's
// face alone, the face chosen by file and index: no other font stands in for a character it
// lacks. May run on any thread; one document at a time per thread.
ProofResult MakeProofPdf(const ProofDocument &document, ProofProgress *progress = nullptr);

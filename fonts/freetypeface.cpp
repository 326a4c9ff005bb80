// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/freetypeface.h"

#include "core/filehandle.h"
#include "core/nativepath.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file up to this size is read at once (one call), a larger one mapped by FreeType.
constexpr off_t kReadWhole = 2 * 1024 * 1024;

// Done when its thread ends; a face never outlives the function that opened it.
struct ThreadLibrary
{
    ThreadLibrary()
    {
        // A failed start leaves the pointer null and is not tried again on this thread, so each
        // later face opened on it stays null.
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~ThreadLibrary()
    {
        if (library)
            FT_Done_FreeType(library);
    }
    ThreadLibrary(const ThreadLibrary &) = delete;
    ThreadLibrary &operator=(const ThreadLibrary &) = delete;
    FT_Library library = nullptr;
};

}  // namespace

FreeTypeFace::FreeTypeFace(const QString &file, int index)
{
    thread_local ThreadLibrary thread;
    if (!thread.library)
        return;
    const QByteArray path = NativePath(file);
    FileHandle opened = OpenForReading(path);
    const int fd = opened.get();
    if (fd < 0)
        return;
    struct stat status;
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    // The limit is inclusive: a file of 2097152 bytes is read here, one of 2097153 goes to
    // FT_New_Face below.
    if (regular && status.st_size > 0 && status.st_size <= kReadWhole) {
        m_data.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        // One pread may return less than asked, so the rest is read from where it stopped. An
        // error or an early end leaves `done` short, and the face null.
        while (done < m_data.size()) {
            const ssize_t got = ::pread(fd, m_data.data() + done, std::size_t(m_data.size() - done), off_t(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        opened.Reset();
        // FreeType reads from this buffer without copying it, so m_data must stay unchanged for as
        // long as m_face is open.
        if (done != m_data.size()
            || FT_New_Memory_Face(thread.library, reinterpret_cast<const FT_Byte *>(m_data.constData()),
                                  FT_Long(m_data.size()), index, &m_face)
                != 0)
            m_face = nullptr;
        return;
    }
    // FT_New_Face opens the path itself; the descriptor served only to look at the file.
    opened.Reset();
    if (regular && FT_New_Face(thread.library, path.constData(), index, &m_face) != 0)
        m_face = nullptr;
}

FreeTypeFace::~FreeTypeFace()
{
    // The members go after this body, so the face is closed while m_data still holds its bytes.
    if (m_face)
        FT_Done_Face(m_face);
}

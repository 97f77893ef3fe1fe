/*
 * Writes a stream container through a temporary file. write() turns both names into system paths,
 * has writeTemporary() lay every stream out and store it in the file beside the target, and then
 * puts that file in the target's place in one step. The drop watch is checked before and after the
 * temporary is written, so anything lost for want of memory since the writer was made becomes an
 * "out of memory" failure and never a replaced file. On any failure the temporary is removed
 * unless it already took the target's place. m_tooLarge records whether the failure was a stream,
 * required compressed, that could not be stored compressed.
 */
#include "format/lxcontainerwriter.h"

#include <filesystem>
#include <new>

#include "format/lxfilesystem.h"
#include "format/lxstreamfile.h"

namespace {

const char *const kOutOfMemory = "out of memory";
// Bytes one directory entry takes. With LXStreamFile::kHeaderSize it places stream 0 right after
// the directory: three streams, for example, put it at kHeaderSize + 48.
const uint32_t kDirectoryEntrySize = 16;
const uint32_t kSizeWordOffset = 4;

// Gives a name as UTF-8 bytes for the error messages.
std::string bytes(const lxstring &s)
{
    lxstring t(s);
    t.setEncoding(LXEncodingUtf8);
    return std::string(t.c_str(), static_cast<size_t>(t.size()));
}

} // namespace

LXContainerWriter::LXContainerWriter(LXCompressor *compressor, uint32_t streamCount)
    : m_compressor(compressor), m_streams(streamCount), m_compressed(streamCount, false),
      m_requireCompression(false), m_sizeInHeader(false), m_tooLarge(false)
{
}

lxstring LXContainerWriter::temporaryPath(const lxstring &path)
{
    lxstring t(path);
    t.setEncoding(LXEncodingUtf8);
    t += ".part";
    return t;
}

bool LXContainerWriter::writeTemporary(const lxstring &temporary, std::string &error)
{
    // Cleared first so that wasTooLarge() speaks only of this write.
    m_tooLarge = false;
    const uint32_t count = static_cast<uint32_t>(m_streams.size());
    LXStreamFile file(m_compressor);
    if (!file.open(temporary, LXStreamFile::ModeWrite, static_cast<int32_t>(count))) {
        error = bytes(temporary) + " cannot be created";
        return false;
    }
    for (uint32_t s = 0; s < count; ++s) {
        uint32_t at = 0;
        // Stored byte by byte, advancing at. A byte that cannot be stored leaves the stream short,
        // and the length check below catches that.
        for (char c : m_streams[s])
            file.writeByte(static_cast<int32_t>(s), at, static_cast<uint8_t>(c));
        const LXStream *written = file.getStream(static_cast<int32_t>(s));
        if (!written || written->getLength() != m_streams[s].size()) {
            error = "out of memory for stream " + std::to_string(s);
            return false;
        }
        if (m_compressed[s])
            file.setCompressed(static_cast<int32_t>(s), true);
    }
    if (!file.write()) {
        error = bytes(temporary) + " cannot be written (is the disk full?)";
        return false;
    }
    // Checked only after write(), since only then is it known which streams the file stored
    // compressed. An empty stream needs no compression.
    for (uint32_t s = 0; m_requireCompression && s < count; ++s) {
        if (m_compressed[s] && !m_streams[s].empty() && !file.getStream(static_cast<int32_t>(s))->isCompressed()) {
            error = "stream " + std::to_string(s) + " (" + std::to_string(m_streams[s].size()) +
                    " bytes) is too large to be stored compressed";
            m_tooLarge = true;
            return false;
        }
    }
    if (m_sizeInHeader) {
        // Stream 0 is stored whole right behind the header and the directory: written a
        // second time with the size, it takes the same bytes.
        const int32_t size = file.seek(0, LXBinaryFile::FromEnd);
        // The seek to the end gave the whole file's size. That size goes into bytes 4..7 of stream
        // 0 in memory, and stream 0 is then rewritten over its own place. A compressed stream 0 is
        // refused, because the rewrite in place counts on it being stored whole.
        uint32_t at = kSizeWordOffset;
        file.writeInt32(0, at, static_cast<uint32_t>(size));
        const int32_t streamStart = static_cast<int32_t>(LXStreamFile::kHeaderSize + kDirectoryEntrySize * count);
        if (size < 0 || file.getStream(0)->isCompressed() ||
            file.seek(streamStart, LXBinaryFile::FromBeginning) != streamStart || !file.writeStream(0)) {
            error = bytes(temporary) + " cannot be written (is the disk full?)";
            return false;
        }
    }
    if (!file.flush()) {
        error = bytes(temporary) + " cannot be written (is the disk full?)";
        return false;
    }
    file.close();
    // The bytes reach the disk before replace(), so the target is only ever swapped for a complete
    // file.
    if (!LXFileSystem::flushToDisk(temporary)) {
        error = bytes(temporary) + " cannot be flushed to the disk";
        return false;
    }
    return true;
}

bool LXContainerWriter::write(const lxstring &path, std::string &error)
{
    // Both names in the system's form first, so that the file beside is put in place or
    // cleared away whatever memory is left by then.
    std::filesystem::path from, to;
    bool ok = false, replaced = false;
    try {
        const lxstring temporary = temporaryPath(path);
        from = LXFileSystem::nativePath(temporary);
        to = LXFileSystem::nativePath(path);
        // The streams, or the names, lack something: nothing is written.
        if (m_watch.dropped()) {
            error = kOutOfMemory;
            return false;
        }
        ok = writeTemporary(temporary, error);
        // Checked again: a drop while the temporary was written means it may lack bytes, so it
        // must not take the target's place.
        if (m_watch.dropped()) {
            error = kOutOfMemory;
            ok = false;
        }
        replaced = ok && LXFileSystem::replace(from, to);
        if (ok && !replaced)
            error = bytes(path) + " cannot be replaced (is it in use, or the folder read-only?)";
    } catch (const std::bad_alloc &) {
        // Out of memory half way: the file in place stays, the half-written one goes.
        if (!replaced)
            error = kOutOfMemory;
    }
    // from is still empty when building the names threw. Otherwise the temporary is removed on
    // every failure, the out-of-memory path included.
    if (!replaced && !from.empty())
        LXFileSystem::remove(from);
    return replaced;
}

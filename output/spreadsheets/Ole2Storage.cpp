/*
 * Reads and writes OLE2 compound files through libgsf, turning every failure into an exception.
 * Ole2Source holds the root of an opened file for stream lookups and reads. WriteCompoundFile
 * duplicates the caller's descriptor and writes the new workbook stream from its pieces. It then
 * copies the source's class id and its other entries, recursively through CopyEntry and
 * CopyChildren. Finally it closes the root, the sink and the FILE in that order.
 */
#include "output/spreadsheets/Ole2Storage.h"

#include "output/export/WriteError.h"
#include "platform/LosslessText.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <unistd.h>

namespace qm {

namespace {

// Nesting of storages inside a compound file that we follow when copying; deeper is refused.
constexpr int MaxDepth = 32;

void InitGsf() {
    // call_once makes gsf_init run only once, however many sources and writers start and from
    // whichever thread.
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

std::string TakeError(GError* error, const char* fallback) {
    // The message is copied before the error is freed, so the returned text owns its bytes.
    std::string message = error && error->message ? error->message : fallback;
    if (error) g_error_free(error);
    return message;
}

GsfInfile* AsInfile(void* p) {
    return static_cast<GsfInfile*>(p);
}

std::string ReadAll(GsfInput* input) {
    const gsf_off_t size = gsf_input_size(input);
    // The buffer is sized from the input's reported size and filled in one read; an empty stream
    // returns empty without reading.
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0 &&
        !gsf_input_read(input, static_cast<size_t>(size), reinterpret_cast<guint8*>(bytes.data())))
        throw std::runtime_error("The file cannot be read.");
    return bytes;
}

void CheckedWrite(GsfOutput* output, std::string_view bytes) {
    // An empty piece is skipped; a failed write takes its message from the output's own error,
    // else a generic text.
    if (!bytes.empty() &&
        !gsf_output_write(output, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()))) {
        const GError* error = gsf_output_error(output);
        throw EWriteError(QString::fromUtf8(error && error->message ? error->message : "Write error"));
    }
}

void CloseOutput(GsfOutput* output) {
    const bool ok = gsf_output_close(output);
    if (!ok) {
        const GError* error = gsf_output_error(output);
        // The message is copied before the unref, because the error belongs to the output; the
        // reference is dropped on both paths.
        const QString message = QString::fromUtf8(error && error->message ? error->message : "Write error");
        g_object_unref(output);
        throw EWriteError(message);
    }
    g_object_unref(output);
}

void CopyEntry(GsfInput* input, GsfOutfile* parent, int depth);

void CopyChildren(GsfInfile* from, GsfOutfile* to, int depth, const std::string& skip) {
    const int count = gsf_infile_num_children(from);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(from, i);
        // Unnamed children and the child named skip are left out; an empty skip leaves nothing
        // out.
        if (!name || (!skip.empty() && skip == name)) continue;
        GsfInput* child = gsf_infile_child_by_index(from, i);
        if (!child) throw EWriteError(QStringLiteral("An entry of the workbook file cannot be read."));
        try {
            CopyEntry(child, to, depth + 1);
        } catch (...) {
            // The child's reference is released before a failure goes on, as it is after success.
            g_object_unref(child);
            throw;
        }
        g_object_unref(child);
    }
}

void CopyEntry(GsfInput* input, GsfOutfile* parent, int depth) {
    if (depth > MaxDepth)
        throw EWriteError(QStringLiteral("The workbook file nests its entries too deeply."));
    const char* name = gsf_input_name(input);
    // An infile that reports zero or more children is copied as a storage, with its class id and
    // children; anything else is copied as a stream of bytes.
    const bool isStorage = GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0;
    GsfOutput* output = gsf_outfile_new_child(parent, name, isStorage);
    if (!output) throw EWriteError(QStringLiteral("The workbook file cannot be written."));
    try {
        if (isStorage) {
            guint8 clsid[16];
            if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(input), clsid))
                gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(output), clsid);
            CopyChildren(GSF_INFILE(input), GSF_OUTFILE(output), depth, std::string());
        } else {
            std::string bytes;
            try {
                bytes = ReadAll(input);
            } catch (const std::exception& e) {
                throw EWriteError(QString::fromUtf8(e.what()));
            }
            CheckedWrite(output, bytes);
        }
    } catch (...) {
        // A half-written child is closed and released here directly, so a second close error
        // cannot replace the first.
        gsf_output_close(output);
        g_object_unref(output);
        throw;
    }
    CloseOutput(output);
}

} // namespace

Ole2Source::Ole2Source(const QString& fileName) {
    InitGsf();
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(LosslessEncode(fileName).constData(), &error);
    if (!input) throw std::runtime_error(TakeError(error, "The file cannot be opened."));
    GsfInfile* root = gsf_infile_msole_new(input, &error);
    // The stdio input's own reference is dropped whether or not the root was made; only the root
    // is kept.
    g_object_unref(input);
    if (!root) throw std::runtime_error(TakeError(error, "The file is not an Excel 97 workbook."));
    FRoot = root;
}

Ole2Source::~Ole2Source() {
    g_object_unref(AsInfile(FRoot));
}

std::string Ole2Source::FindStream(const char* name) const {
    const int count = gsf_infile_num_children(AsInfile(FRoot));
    for (int i = 0; i < count; ++i) {
        const char* child = gsf_infile_name_by_index(AsInfile(FRoot), i);
        // The name is returned as stored, so a later ReadStream or skip matches it exactly.
        if (child && strcasecmp(child, name) == 0) return child;
    }
    return {};
}

std::string Ole2Source::ReadStream(const std::string& name) const {
    GsfInput* input = gsf_infile_child_by_name(AsInfile(FRoot), name.c_str());
    if (!input) throw std::runtime_error("The file cannot be read.");
    try {
        std::string bytes = ReadAll(input);
        g_object_unref(input);
        return bytes;
    } catch (...) {
        g_object_unref(input);
        throw;
    }
}

void WriteCompoundFile(int fd, const std::string& streamName, const std::vector<std::string_view>& pieces,
                       const Ole2Source* source) {
    InitGsf();
    // The duplicate means closing the FILE leaves the caller's fd open.
    const int own = dup(fd);
    FILE* file = own >= 0 ? fdopen(own, "wb") : nullptr;
    if (!file) {
        if (own >= 0) close(own);
        throw EWriteError(QStringLiteral("The workbook file cannot be written."));
    }
    // TRUE keeps the FILE open after the sink closes, so the flush and fclose at the end still
    // report errors from the last writes.
    GsfOutput* sink = gsf_output_stdio_new_FILE("workbook", file, TRUE);
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    try {
        if (source) {
            guint8 clsid[16];
            if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(AsInfile(source->Root())), clsid))
                gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(root), clsid);
        }
        GsfOutput* stream = gsf_outfile_new_child(root, streamName.c_str(), FALSE);
        if (!stream) throw EWriteError(QStringLiteral("The workbook file cannot be written."));
        try {
            for (std::string_view piece : pieces)
                CheckedWrite(stream, piece);
        } catch (...) {
            gsf_output_close(stream);
            g_object_unref(stream);
            throw;
        }
        CloseOutput(stream);
        // The source's entries follow the new stream. Its stream of the same name, found without
        // regard to case, is left out so that the workbook is not written twice.
        if (source) CopyChildren(AsInfile(source->Root()), root, 0, source->FindStream(streamName.c_str()));
        GsfOutput* rootOutput = GSF_OUTPUT(root);
        // root is cleared before closing, as sink is below, so the catch never closes it a second
        // time.
        root = nullptr;
        CloseOutput(rootOutput);
        // Closing the compound file closes its sink as well.
        GsfOutput* sinkOutput = sink;
        sink = nullptr;
        if (gsf_output_is_closed(sinkOutput))
            g_object_unref(sinkOutput);
        else
            CloseOutput(sinkOutput);
    } catch (...) {
        // On any failure, whatever is still held is closed and released, and the FILE is closed
        // before the error goes on.
        if (root) {
            gsf_output_close(GSF_OUTPUT(root));
            g_object_unref(root);
        }
        if (sink) {
            if (!gsf_output_is_closed(sink)) gsf_output_close(sink);
            g_object_unref(sink);
        }
        fclose(file);
        throw;
    }
    // The FILE is flushed and closed only after gsf has finished with it, and a failure of either
    // throws.
    const bool flushed = fflush(file) == 0 && !ferror(file);
    const bool closed = fclose(file) == 0;
    if (!flushed || !closed) throw EWriteError(QString::fromLocal8Bit(strerror(errno)));
}

} // namespace qm

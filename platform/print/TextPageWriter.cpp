/*
 * Collects encoded lines in memory, writes them in blocks to a temporary file, and finally sends
 * and renames that file. Begin starts the first page, Line adds to it, and BreakPage runs the foot
 * and head hooks around the change of page. Both hooks may call Line themselves, and their lines
 * count like others. After Finish has closed the file, Line and Finish throw.
 */
#include "platform/print/TextPageWriter.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "platform/print/PrintSystem.h"

namespace print {
namespace {

// The process id separates programs and the counter separates writers within one, as in
// "list.txt.812.1.tmp". Staying in the target's folder lets the final rename replace the target
// without copying.
std::filesystem::path OwnFileFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.parent_path() / (target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                   std::to_string(++counter) + ".tmp");
}

constexpr std::size_t kPendingBytes = 64 * 1024;

}  // namespace

TextPageWriter::TextPageWriter(std::filesystem::path target, int firstPage)
    : target_(std::move(target)), own_(OwnFileFor(target_)), firstPage_(firstPage < 1 ? 1 : firstPage) {
    file_ = std::fopen(own_.c_str(), "wb");
    if (!file_) throw std::runtime_error("The print file " + target_.string() + " cannot be made.");
}

// After a successful Finish the temporary name no longer exists, and remove with an error code
// does not throw over that.
TextPageWriter::~TextPageWriter() {
    if (file_) std::fclose(file_);
    std::error_code ec;
    std::filesystem::remove(own_, ec);
}

std::string TextPageWriter::Encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A two-byte sequence from C2 or C3 is Latin-1; anything longer or broken is not.
        int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // The lead byte gives the top two bits: C3 A9 becomes C0 | 29 = E9.
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            i += 2;
            continue;
        }
        out += '?';
        ++i;
        // Skips the rest of the sequence so that one character prints one mark: E2 82 AC gives a
        // single "?".
        for (int k = 1; k < length && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
             ++k)
            ++i;
    }
    return out;
}

void TextPageWriter::Begin() {
    linesOnPage_ = 0;
    if (onPageHead) onPageHead(*this);
}

void TextPageWriter::Line(std::string_view text) {
    if (!file_) throw std::runtime_error("The print file " + target_.string() + " is closed.");
    if (Printing()) {
        // Plain ASCII, nearly every line, is its own bytes.
        if (std::all_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            pending_.append(text);
        else
            pending_ += Encode(text);
        pending_ += "\r\n";
        if (pending_.size() >= kPendingBytes) WritePending();
    }
    // Lines on skipped pages count too, so a caller breaking by LinesOnPage gets the same pages
    // whatever firstPage is.
    ++linesOnPage_;
}

void TextPageWriter::WritePending() {
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size())
        throw std::runtime_error("The print file " + target_.string() + " cannot be written.");
    pending_.clear();
}

// The foot hook still sees the old page number and line count; the head hook sees the new page
// with zero lines.
void TextPageWriter::BreakPage() {
    if (onPageBreak) onPageBreak(*this);
    ++page_;
    linesOnPage_ = 0;
    if (onPageHead) onPageHead(*this);
}

void TextPageWriter::Finish(const std::optional<std::string>& queue) {
    if (!file_) throw std::runtime_error("The print file " + target_.string() + " is closed.");
    WritePending();
    const bool written = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // Cleared before any throw, so the destructor cannot close the stream a second time.
    file_ = nullptr;
    if (!written || !closed)
        throw std::runtime_error("The print file " + target_.string() + " cannot be written.");
    // Held back so that the rename still takes place; if the rename fails as well, its error is
    // the one thrown.
    std::exception_ptr sendError;
    if (queue) {
        try {
            SendRawFile(own_, *queue);
        } catch (...) {
            sendError = std::current_exception();
        }
    }
    std::error_code ec;
    std::filesystem::rename(own_, target_, ec);
    if (ec)
        throw std::runtime_error("The print file " + target_.string() +
                                 " cannot be replaced: " + ec.message());
    if (sendError) std::rethrow_exception(sendError);
}

}  // namespace print

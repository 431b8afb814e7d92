#pragma once
// A fixed-width text print for a dot-matrix printer: lines ended by CR LF in
// single bytes (Latin-1; a character beyond it prints "?"; the control bytes
// 14, 15 and 18 pass unchanged), counted in lines and pages. The print goes
// into a file of its own beside the target, so two desks printing at once
// never send each other's pages; Finish sends that file raw and then moves it
// onto the target's name.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace print {

class TextPageWriter {
public:
    // Pages before firstPage are counted but not written.
    explicit TextPageWriter(std::filesystem::path target, int firstPage = 1);
    ~TextPageWriter();  // an unfinished print leaves no file behind
    TextPageWriter(const TextPageWriter&) = delete;
    TextPageWriter& operator=(const TextPageWriter&) = delete;

    // Hooks: the head of every page (the first too), and the foot written
    // before a page ends.
    std::function<void(TextPageWriter&)> onPageHead;
    std::function<void(TextPageWriter&)> onPageBreak;

    // Calls the head hook of the first page.
    void Begin();
    // One line; throws std::runtime_error when the file cannot be written.
    void Line(std::string_view utf8Text);
    // The foot hook, the next page and its head.
    void BreakPage();

    int Page() const { return page_; }
    int LinesOnPage() const { return linesOnPage_; }
    int FirstPage() const { return firstPage_; }
    // Whether the lines of the current page reach the file.
    bool Printing() const { return page_ >= firstPage_; }
    const std::filesystem::path& Target() const { return target_; }

    // Closes the file, sends it to the queue when one is given ("LPT1" is the
    // default queue) and moves it onto the target, also after a failed send,
    // whose error is then thrown.
    void Finish(const std::optional<std::string>& queue);

    // The bytes a text prints as.
    static std::string Encode(std::string_view utf8Text);

private:
    std::filesystem::path target_, own_;
    std::FILE* file_ = nullptr;
    std::string pending_;  // lines not yet handed to the file, written in large pieces
    void WritePending();
    int firstPage_ = 1;
    int page_ = 1;
    int linesOnPage_ = 0;
};

}  // namespace print

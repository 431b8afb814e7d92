/*
 * Steps through a list of document keys held in memory. Press opens a closed series through
 * OpenSeries or moves pos_ in an open one, then hands the key reached to show or tryShow. While
 * open_ is true, rows_ is not empty and pos_ lies inside it, which the size() - 1 steps rely on.
 */
#include "rules/SeriesWalk.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

namespace series {

namespace {

// The whole text less its outer spaces must be a number: " 12 " gives 12, while "12a", an empty
// text or a number too large for long gives nothing.
std::optional<long> NumberOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

}  // namespace

SeriesWalk::SeriesWalk(SeriesSetup setup) : setup_(std::move(setup)) {}

void SeriesWalk::Close() {
    open_ = false;
    rows_.clear();
    pos_ = 0;
}

// On false the notice has been shown and the series stays closed, so the next press reads it
// again.
bool SeriesWalk::OpenSeries(Step step) {
    rows_ = setup_.read ? setup_.read() : std::vector<SeriesRow>{};
    if (rows_.empty()) {
        Close();
        if (setup_.texts.noneTitle.empty())
            ui::MsgBox(setup_.texts.none, ui::vbInformation);
        else
            ui::MsgBox(setup_.texts.none, ui::vbInformation, setup_.texts.noneTitle);
        if (setup_.none) setup_.none(step);
        return false;
    }
    open_ = true;
    pos_ = 0;
    if (step == Step::Last) {
        pos_ = rows_.size() - 1;
    } else if (step == Step::Next || step == Step::Previous) {
        // With documents 5, 6, 7 and 6 shown, Next starts on 7 and Previous on 5; with 7 shown,
        // Next keeps pos_ 0, document 5.
        const std::optional<long> shown = NumberOf(setup_.numberShown ? setup_.numberShown() : std::string());
        const auto at = shown ? std::ranges::find(rows_, *shown, &SeriesRow::docNo) : rows_.end();
        if (at != rows_.end()) {
            const auto i = static_cast<std::size_t>(at - rows_.begin());
            // Running off either end lands on the first document.
            if (step == Step::Next && i + 1 < rows_.size()) pos_ = i + 1;
            if (step == Step::Previous && i > 0) pos_ = i - 1;
        }
    }
    return true;
}

void SeriesWalk::Press(Step step) {
    const bool wasOpen = open_;
    const std::size_t from = pos_;
    bool noticed = false;
    if (!open_) {
        if (!OpenSeries(step)) return;
    } else {
        switch (step) {
            case Step::First:
                pos_ = 0;
                break;
            case Step::Last:
                pos_ = rows_.size() - 1;
                break;
            case Step::Next:
                if (pos_ + 1 < rows_.size()) {
                    ++pos_;
                } else {
                    ui::MsgBox(setup_.texts.last, ui::vbInformation);
                    noticed = true;
                }
                break;
            case Step::Previous:
                if (pos_ > 0) {
                    --pos_;
                } else {
                    ui::MsgBox(setup_.texts.first, ui::vbInformation);
                    noticed = true;
                }
                break;
        }
    }
    // Also reached after an end notice, so the document at that end is shown again.
    if (!setup_.tryShow) {
        if (setup_.show) setup_.show(rows_[pos_].key);
        return;
    }
    const bool forward = step == Step::Next || step == Step::First;
    // pos_ changes only once a document was shown: with Next from row 1 of 4, a refusal at row 2
    // leads to row 3, and a refusal there ends the search.
    for (std::size_t at = pos_;;) {
        if (setup_.tryShow(rows_[at].key)) {
            pos_ = at;
            return;
        }
        if (forward ? at + 1 >= rows_.size() : at == 0) break;
        at = forward ? at + 1 : at - 1;
    }
    // Nothing further that way can be shown: the window keeps what it shows.
    if (wasOpen) pos_ = from;
    // The switch may have given this end notice already; noticed keeps it from appearing twice.
    if (!noticed) ui::MsgBox(forward ? setup_.texts.last : setup_.texts.first, ui::vbInformation);
}

bool SeriesWalk::KeyDown(int& KeyCode) {
    if (KeyCode != ui::vbKeyPageUp && KeyCode != ui::vbKeyPageDown) return false;
    const Step step = KeyCode == ui::vbKeyPageUp ? Step::Next : Step::Previous;
    // Cleared before Press, so the key is already spent while callbacks and notices run.
    KeyCode = 0;
    Press(step);
    return true;
}

void SeriesWalk::Reread() {
    if (!open_) return;
    rows_ = setup_.read ? setup_.read() : std::vector<SeriesRow>{};
    if (rows_.empty()) {
        Close();
        return;
    }
    // With the last of 4 rows gone, pos_ 3 becomes 2; after a deletion further up, the same pos_
    // holds the document that followed.
    pos_ = std::min(pos_, rows_.size() - 1);
}

}  // namespace series

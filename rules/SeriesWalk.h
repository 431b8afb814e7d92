#pragma once
// Walking a series of saved documents of one kind with the up and down
// buttons of an entry window (and PageUp/PageDown in its prefix box). The
// series is read on the first press and kept until the window closes it, so
// the buttons step through what was read without asking the store again.
// Every window gives its own query, notices and refresh; the walk is the same.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/SeriesRows.h"

namespace series {

enum class Step { Next, Previous, First, Last };

// Captions of the up (next) and down (previous) buttons of every series.
inline constexpr const char* kUpCaption = ">";
inline constexpr const char* kDownCaption = "<";

struct SeriesTexts {
    std::string last = "Last record of the series";
    std::string first = "First record of the series";
    std::string none = "No records";
    std::string noneTitle;  // the title of the "none" notice; empty: the program's
};

struct SeriesSetup {
    // Reads the series in the order it is walked.
    std::function<std::vector<SeriesRow>()> read;
    // The number the window shows: the first press starts one past it.
    std::function<std::string()> numberShown;
    // Shows the document reached.
    std::function<void(long key)> show;
    // In place of `show`: shows the document reached and answers whether it
    // could. The walk then passes over one that cannot be shown (one without
    // lines, or deleted after the series was read) in its direction.
    std::function<bool(long key)> tryShow;
    // After the "none" notice: how the window clears itself for that press.
    std::function<void(Step)> none;
    SeriesTexts texts;
};

class SeriesWalk {
public:
    explicit SeriesWalk(SeriesSetup setup);

    // "Next" is the up button, "Previous" the down button. The first press
    // reads the series and starts one past the number shown (on the first
    // document when that number is empty, not in the series, or at its end);
    // later presses move one document, stopping at either end with its notice.
    void Next() { Press(Step::Next); }
    void Previous() { Press(Step::Previous); }
    void First() { Press(Step::First); }
    void Last() { Press(Step::Last); }
    void Press(Step step);

    // PageUp presses Next and PageDown Previous; the key is then spent (0).
    // False for any other key.
    bool KeyDown(int& KeyCode);

    bool IsOpen() const { return open_; }
    void Close();
    // After a delete: an open series is read again and closed when it has
    // become empty; the position stays on the same place of the series.
    void Reread();

    const std::vector<SeriesRow>& Rows() const { return rows_; }
    long CurrentKey() const { return open_ && pos_ < rows_.size() ? rows_[pos_].key : 0; }

private:
    bool OpenSeries(Step step);
    SeriesSetup setup_;
    std::vector<SeriesRow> rows_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

}  // namespace series

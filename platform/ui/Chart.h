#pragma once
// A chart of one labelled series of signed points, drawn by the front end
// (bars from a zero line). A picture box for the layout, the mouse and focus.
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

class Chart : public Picture {
public:
    Chart(Form* form, std::string name, int index = -1);
    const std::string& SeriesLabel() const { return label_; }
    const std::vector<double>& Points() const { return points_; }
    void SetSeries(std::string label, std::vector<double> points);
    void Clear() { SetSeries({}, {}); }

private:
    std::string label_;
    std::vector<double> points_;
};

}  // namespace ui

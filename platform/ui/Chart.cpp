/*
 * Keeps a chart's label and points, replacing both together under a single change notice.
 */
#include "platform/ui/Chart.h"

namespace ui {

Chart::Chart(Form* form, std::string name, int index) : Picture(form, std::move(name), index) {}

void Chart::SetSeries(std::string label, std::vector<double> points) {
    touch();
    label_ = std::move(label);
    points_ = std::move(points);
    notify(Prop::Items);
}

}  // namespace ui

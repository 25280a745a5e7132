/*
 * Builds the spin boxes for a control's centre and shape, and moves numbers between them and an
 * AxisSource. The source holds whole thousandths and the boxes show fractions, so filling divides
 * by 1000 and reading multiplies and rounds. A row holds plain pointers, while Qt's parent, the
 * owner passed in, deletes the boxes.
 */
#include "window/joystick_setup_rows.h"

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <cmath>

#include "sim/truncate.h"

namespace avilo {
namespace {

using platform::AxisSource;

constexpr double thousandths = 1000.0;

// Stepped up from "as rate", the low rate starts at the rate itself rather than next to nothing.
class LowRateBox final : public QDoubleSpinBox {
public:
    LowRateBox(QWidget* owner, const QDoubleSpinBox* rate) : QDoubleSpinBox(owner), rate_(rate) {}
    void stepBy(int steps) override {
        // With the rate at 0.800, a step up from the minimum gives 0.800 however many steps are
        // asked for, and the next single one gives 0.850.
        if (steps > 0 && value() == minimum()) {
            setValue(rate_->value());
            return;
        }
        QDoubleSpinBox::stepBy(steps);
    }

private:
    const QDoubleSpinBox* rate_;
};

void fraction_range(QDoubleSpinBox* box, const QString& name, double low, double high) {
    box->setObjectName(name);
    box->setDecimals(3);
    box->setRange(low, high);
    box->setSingleStep(0.05);
}

QDoubleSpinBox* fraction_box(QWidget* owner, const QString& name, double low, double high) {
    auto* box = new QDoubleSpinBox(owner);
    fraction_range(box, name, low, high);
    return box;
}

void show_fraction(QDoubleSpinBox* box, std::int32_t value) { box->setValue(value / thousandths); }

// A box shows three decimals, so its value times a thousand lies next to a whole number.
std::int32_t read_fraction(const QDoubleSpinBox* box) { return truncate_to_int32(std::round(box->value() * thousandths)); }

}  // namespace

ShapeRow make_shape_row(QWidget* owner, const QString& key) {
    ShapeRow row{};
    row.centre = new QSpinBox(owner);
    row.centre->setObjectName(key + "_centre");
    row.centre->setRange(platform::no_centre, platform::sdl_axis_max);
    row.centre->setSpecialValueText("none");
    row.centre->setValue(platform::no_centre);
    row.deadband = fraction_box(owner, key + "_deadband", 0.0, 0.5);
    row.expo = fraction_box(owner, key + "_expo", 0.0, 1.0);
    row.rate = fraction_box(owner, key + "_rate", 0.0, 1.0);
    // The rate box must exist by now, because the low rate box keeps its pointer and reads it at
    // each step up from the minimum.
    row.low_rate = new LowRateBox(owner, row.rate);
    // Qt shows the special text only at the minimum, so the minimum has to be the mark itself,
    // which read_fraction turns back into same_as_rate.
    fraction_range(row.low_rate, key + "_low_rate", platform::same_as_rate / thousandths, 1.0);
    row.low_rate->setSpecialValueText("as rate");
    row.trim = fraction_box(owner, key + "_trim", -1.0, 1.0);
    return row;
}

// Qt clamps what is set to the box's range: a deadband of 700 shows as 0.500, and read_shape then
// returns 500.
void show_shape(const ShapeRow& row, const AxisSource& source) {
    row.centre->setValue(source.centre);
    show_fraction(row.deadband, source.deadband);
    show_fraction(row.expo, source.expo);
    show_fraction(row.rate, source.rate);
    show_fraction(row.low_rate, source.low_rate);
    show_fraction(row.trim, source.trim);
}

void read_shape(const ShapeRow& row, AxisSource& source) {
    source.centre = row.centre->value();
    source.deadband = read_fraction(row.deadband);
    source.expo = read_fraction(row.expo);
    source.rate = read_fraction(row.rate);
    source.low_rate = read_fraction(row.low_rate);
    source.trim = read_fraction(row.trim);
}

}  // namespace avilo

/*
 * Shows the volume in two coupled controls, reads it back from the number box, and reports a value
 * only when OK was pressed and the volume changed.
 */
#include "window/volume_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace avilo {
namespace {

constexpr int loudest = 100;

}  // namespace

VolumeDialog::VolumeDialog(QWidget* owner, std::int32_t volume) : QDialog(owner) {
    setObjectName("Volume");
    setWindowTitle("Volume");
    setModal(true);

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("volume_slider");
    slider_->setRange(0, loudest);
    slider_->setPageStep(10);
    number_ = new QSpinBox(this);
    number_->setObjectName("volume");
    number_->setRange(0, loudest);
    // Both ranges are set by now, so a volume outside them is clamped: 130 shows as 100, and OK
    // then returns 100 as a change.
    slider_->setValue(volume);
    number_->setValue(volume);
    // The two connections don't loop, as setValue signals only a real change: dragging from 40 to
    // 55 sets the box to 55, whose signal finds the slider already there.
    connect(slider_, &QSlider::valueChanged, number_, &QSpinBox::setValue);
    connect(number_, &QSpinBox::valueChanged, slider_, &QSlider::setValue);
    auto* label = new QLabel("&Volume (0 to 100)", this);
    label->setBuddy(number_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(slider_, 1);
    row->addWidget(number_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

std::int32_t VolumeDialog::volume() const { return number_->value(); }

std::optional<std::int32_t> ask_volume(QWidget* owner, std::int32_t volume) {
    VolumeDialog dialog(owner, volume);
    if (dialog.exec() != QDialog::Accepted || dialog.volume() == volume) {
        return std::nullopt;
    }
    return dialog.volume();
}

}  // namespace avilo

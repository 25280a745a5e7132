#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

class QSlider;
class QSpinBox;

namespace avilo {

// Sound > Volume: a slider and a number box from 0 to 100 that move together; OK takes the
// volume, Cancel keeps the one in force.
class VolumeDialog final : public QDialog {
    Q_OBJECT

public:
    VolumeDialog(QWidget* owner, std::int32_t volume);

    std::int32_t volume() const;

private:
    QSlider* slider_;
    QSpinBox* number_;
};

// The dialog over the volume in force: the volume OK took when it differs from it, else nothing.
std::optional<std::int32_t> ask_volume(QWidget* owner, std::int32_t volume);

}  // namespace avilo

#include "window/air_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

#include "game/frame_clock.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "window/air_texts.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr double unbounded = std::numeric_limits<double>::infinity();

// One field of the dialog: its settings key (also the field's object name), its label, where
// AirSettings holds it and the values it takes.
struct AirField {
    const char* key;
    const char* label;
    double AirSettings::*number;        // a number's field, else null
    std::int32_t AirSettings::*whole;   // a whole number's field, else null
    double least;
    double most;
    const char* range;  // what the note says of a value outside least to most
};

const AirField air_fields[] = {
    {"wind_speed", "&Wind speed (as the speed text counts)", &AirSettings::wind_speed, nullptr, 0.0, unbounded,
     "a number of 0 or more"},
    {"wind_from", "Wind &from (degrees clockwise; 0 is a head wind on take-off)", &AirSettings::wind_from, nullptr,
     -unbounded, unbounded, "a number"},
    {"gusts", "&Gusts (the wind's spread, as the speed text counts)", &AirSettings::gusts, nullptr, 0.0, unbounded,
     "a number of 0 or more"},
    {"turbulence", "&Turbulence (0 to 1)", &AirSettings::turbulence, nullptr, 0.0, 1.0, "a number from 0 to 1"},
    {"thermals", "T&hermals (how many at a time)", nullptr, &AirSettings::thermals, 0.0, 2147483647.0,
     "a whole number of 0 or more"},
    {"thermal_strength", "Thermal &strength (climb at the core, as the altitude text counts per second)",
     &AirSettings::thermal_strength, nullptr, 0.0, unbounded, "a number of 0 or more"},
    {"thermal_size", "Thermal si&ze (radius, world units)", &AirSettings::thermal_size, nullptr, 0.0, unbounded,
     "a number of 0 or more"},
    {"air_seed", "S&eed (the same seed, the same gusts and thermals)", nullptr, &AirSettings::air_seed, -2147483648.0,
     2147483647.0, "a whole number"},
};
static_assert(sizeof air_fields / sizeof air_fields[0] == 8);

// The user's file as it is, or false with the reason: a missing file is an empty one, and one
// that cannot be read is never written over.
bool read_settings_text(const std::string& path, std::string& text, std::string& error) {
    int open_error = 0;
    std::FILE* const file = platform::open_regular_file(path.c_str(), open_error);
    if (file == nullptr) {
        if (open_error == ENOENT) {
            return true;
        }
        error = platform::open_error_text(open_error);
        return false;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    char chunk[16384];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, read);
    }
    if (std::ferror(file) != 0) {
        error = "it cannot be read";
        return false;
    }
    return true;
}

}  // namespace

AirDialog::AirDialog(QWidget* owner, const AirSettings& air, std::string settings_path)
    : QDialog(owner), settings_path_(std::move(settings_path)), accepted_(air) {
    setObjectName("Air");
    setWindowTitle("Air");
    setModal(true);

    auto* form = new QFormLayout;
    for (int i = 0; i < field_count; ++i) {
        const AirField& field = air_fields[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(field.key);
        edit->setText(QString::fromStdString(field.number != nullptr ? number_text(air.*field.number)
                                                                      : std::to_string(air.*field.whole)));
        auto* label = new QLabel(field.label, this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        fields_[i] = edit;
    }
    note_ = new QLabel(this);
    note_->setObjectName("note");
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* save_button = buttons->addButton("&Save", QDialogButtonBox::ActionRole);
    save_button->setObjectName("save");
    save_button->setEnabled(!settings_path_.empty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(save_button, &QPushButton::clicked, this, [this] { save(); });
    if (settings_path_.empty()) {
        set_note("No home folder is known, so Save cannot keep the air for the next start.");
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note_);
    layout->addWidget(buttons);
}

std::optional<AirSettings> AirDialog::shown_air() {
    AirSettings air;
    for (int i = 0; i < field_count; ++i) {
        const AirField& field = air_fields[i];
        const std::optional<double> value = number_from_text(fields_[i]->text().toStdString());
        const bool whole = field.whole != nullptr;
        if (!value || *value < field.least || *value > field.most || (whole && std::trunc(*value) != *value)) {
            set_note(QString("%1 must be %2.").arg(QString(field.label).remove('&'), field.range));
            fields_[i]->setFocus();
            fields_[i]->selectAll();
            return std::nullopt;
        }
        if (whole) {
            air.*field.whole = static_cast<std::int32_t>(*value);
        } else {
            air.*field.number = *value;
        }
    }
    return air;
}

void AirDialog::accept() {
    if (const std::optional<AirSettings> air = shown_air()) {
        accepted_ = *air;
        QDialog::accept();
    }
}

void AirDialog::save() {
    const std::optional<AirSettings> air = shown_air();
    if (!air) {
        return;
    }
    std::string text;
    std::string error;
    if (read_settings_text(settings_path_, text, error)) {
        platform::write_file_atomically(settings_path_, with_air_settings(text, *air), error);
    }
    const QString path = QString::fromStdString(settings_path_);
    if (!error.empty()) {
        set_note(QString("Not saved: \"%1\": %2").arg(path, QString::fromStdString(error)));
    } else {
        set_note(QString("Saved for the next start in \"%1\".").arg(path));
    }
}

void AirDialog::set_note(const QString& text) { note_->setText(text); }

std::optional<AirSettings> ask_air(QWidget* owner, const std::string& settings_path) {
    AirSettings air;
    {
        const TickLock lock;
        air = flight_settings.air;
    }
    AirDialog dialog(owner, air, settings_path);
    if (dialog.exec() != QDialog::Accepted || dialog.accepted_ == air) {
        return std::nullopt;
    }
    return dialog.accepted_;
}

}  // namespace avilo

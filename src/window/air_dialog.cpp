/*
 * Builds a form from the table air_setting_keys, one text field per entry, and turns the typed
 * text back into an AirSettings. OK and Save both go through shown_air(), so neither acts while a
 * field is wrong. OK keeps the result in accepted_ and closes; Save merges it into the settings
 * file and leaves the dialog open. ask_air() copies the air in force, runs the dialog and compares
 * accepted_ with that copy.
 */
#include "window/air_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdint>
#include <iterator>

#include "game/frame_clock.h"
#include "game/settings.h"
#include "platform/atomic_file.h"
#include "platform/ini_text.h"
#include "window/air_texts.h"
#include "window/user_settings_file.h"
#include "world/world.h"

namespace avilo {
namespace {

// The label of each air setting's field, in the order of air_setting_keys, whose ranges the
// fields keep to, so that what Save writes is what the settings reader reads at the next start.
const char* const field_labels[] = {
    "&Wind speed (as the speed text counts)",
    "Wind &from (degrees clockwise; 0 is a head wind on take-off)",
    "&Gusts (the wind's spread, as the speed text counts)",
    "&Turbulence (0 to 1)",
    "T&hermals (how many at a time)",
    "Thermal &strength (climb at the core, as the altitude text counts per second)",
    "Thermal si&ze (radius, world units)",
    "S&eed (the same seed, the same gusts and thermals)",
};
// The constructor and shown_air() index labels, keys and fields with the same i, so a new key
// needs a label at the same place and a larger field_count.
static_assert(std::size(field_labels) == std::size(air_setting_keys));
static_assert(AirDialog::field_count == std::size(air_setting_keys));

// What a field takes, as its note says it: "a number from 0 to 1000", "a whole number".
QString range_text(const AirSettingKey& key) {
    // A lower bound at the 32-bit minimum counts as no limit worth naming, so the range is left
    // out; the upper bound is not looked at.
    if (key.form == AirForm::whole && key.low <= -2147483648.0) {
        return "a whole number";
    }
    return QString("%1 from %2 to %3")
        .arg(key.form == AirForm::whole ? "a whole number" : "a number", QString::fromStdString(number_text(key.low)),
             QString::fromStdString(number_text(key.high)));
}

}  // namespace

// The parameter settings_path is moved from here, so the body must test the member settings_path_
// instead.
AirDialog::AirDialog(QWidget* owner, const AirSettings& air, std::string settings_path)
    : QDialog(owner), settings_path_(std::move(settings_path)), accepted_(air) {
    setObjectName("Air");
    setWindowTitle("Air");
    setModal(true);

    auto* form = new QFormLayout;
    for (int i = 0; i < field_count; ++i) {
        const AirSettingKey& key = air_setting_keys[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(key.name);
        edit->setText(QString::fromStdString(air_value_text(key, air)));
        edit->setToolTip(range_text(key));
        auto* label = new QLabel(field_labels[i], this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        fields_[i] = edit;
    }
    note_ = new QLabel(this);
    note_->setObjectName("note");
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ActionRole sends neither accepted nor rejected, so a click on Save leaves the dialog open.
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
        const AirSettingKey& key = air_setting_keys[i];
        const std::string text = fields_[i]->text().toStdString();
        if (!read_air_value(key, platform::ini_trimmed(text), true, air)) {
            // The & is dropped for reading: "T&hermals (how many at a time)" is named as "Thermals
            // (how many at a time)".
            set_note(QString("%1 must be %2.").arg(QString(field_labels[i]).remove('&'), range_text(key)));
            fields_[i]->setFocus();
            fields_[i]->selectAll();
            return std::nullopt;
        }
    }
    return air;
}

// The OK button reaches this override by virtual call; with a wrong field the base is not called
// and the dialog stays open.
void AirDialog::accept() {
    if (const std::optional<AirSettings> air = shown_air()) {
        accepted_ = *air;
        QDialog::accept();
    }
}

// Leaves accepted_ as it was, so Cancel after Save keeps the flight's air though the file has the
// new values.
void AirDialog::save() {
    const std::optional<AirSettings> air = shown_air();
    if (!air) {
        return;
    }
    std::string text;
    std::string error;
    // A file that could not be read is not written, or its other lines would be lost. The note
    // below goes by error alone, so both calls must fill it when they fail.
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
        // Held for the copy only: the block ends before exec(), which runs until the user closes
        // the dialog.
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

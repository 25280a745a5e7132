#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "world/air_settings.h"

class QLabel;
class QLineEdit;

namespace avilo {

// Flight > Air: the wind, its gusts and turbulence, the thermals and the seed the flight goes on
// in. OK hands the air to air_command, which the recording records; Cancel changes nothing. Save
// writes the values into the user's own settings file for the next start, changing only the keys
// of its section "air", and says in the dialog where it wrote them or why it could not.
class AirDialog final : public QDialog {
    Q_OBJECT

public:
    // The fields show air; settings_path is the file Save writes (none when empty).
    AirDialog(QWidget* owner, const AirSettings& air, std::string settings_path);

    // The air the fields give, or nothing, with the note naming the first field that is wrong.
    std::optional<AirSettings> shown_air();

    void accept() override;

    static constexpr int field_count = 8;  // one a setting of air_setting_keys

private:
    void save();
    void set_note(const QString& text);

    QLineEdit* fields_[field_count];
    QLabel* note_;
    std::string settings_path_;
    AirSettings accepted_;  // what OK took
    friend std::optional<AirSettings> ask_air(QWidget* owner, const std::string& settings_path);
};

// The dialog over the air in force, run on the window thread with the flight held, as each of
// the program's modal dialogs is: the air that OK took when it differs from the air in force,
// for the caller to hand to air_command, else nothing.
std::optional<AirSettings> ask_air(QWidget* owner, const std::string& settings_path);

}  // namespace avilo

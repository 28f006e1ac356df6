#pragma once
#include <QString>
#include <stdexcept>

// Errors of the model and its file readers. The message is meant for the user
// as it stands (the GUI shows it in a message box, quolt-cli on stderr).
class EQuoltError : public std::runtime_error {
public:
  explicit EQuoltError(const QString &message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  QString Message() const { return m_message; }

private:
  QString m_message;
};

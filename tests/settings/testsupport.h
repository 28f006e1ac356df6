#pragma once
// Helpers shared by the settings tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Writes content into dir/name and returns the full path.
inline QString WriteTestFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content) {
  const QString path = QDir(dir.path()).filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
  return path;
}

// Points QSettings at a fresh temporary folder, so the user's own settings are never
// read or written. The folder is emptied for every test that creates one.
class TTempSettings {
public:
  TTempSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       m_dir.path() + QStringLiteral("/system"));
  }
  QString Path() const { return m_dir.path(); }

private:
  QTemporaryDir m_dir;
};

// Installs a Qt application object for the whole test program (GoogleTest's main
// creates none). Use: static auto *env = ::testing::AddGlobalTestEnvironment(new TQtApp<QApplication>);
template <class App> class TQtApp : public ::testing::Environment {
public:
  void SetUp() override { m_app = new App(m_argc, m_argv); }
  void TearDown() override {
    delete m_app;
    m_app = nullptr;
  }

private:
  int m_argc = 1;
  char m_name[16] = "settings_tests";
  char *m_argv[2] = {m_name, nullptr};
  App *m_app = nullptr;
};

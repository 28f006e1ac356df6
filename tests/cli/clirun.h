#pragma once
// Runs quolt-cli and quolt as child processes for the command-line tests.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct TRun {
  int code;
  QByteArray out, err;
};

// Runs a program with HOME and XDG folders in a temporary place and no display.
inline TRun RunProgram(const QString &program, const QStringList &args) {
  static QTemporaryDir home;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_DATA_HOME", home.path() + "/data");
  env.insert("XDG_CONFIG_HOME", home.path() + "/config");
  for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    env.remove(name);
  p.setProcessEnvironment(env);
  p.start(program, args);
  p.waitForFinished(60000);
  return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

inline TRun Cli(const QStringList &args) {
  return RunProgram(QStringLiteral(QUOLT_CLI), args);
}

// Writes a file for a test; returns its path.
inline QString WriteTestFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
  return path;
}

// A file's bytes, empty when it cannot be read.
inline QByteArray ReadTestFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

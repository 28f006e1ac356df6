#include "app/startup.h"
#include "app/mainwindow.h"
#include "app/recovery.h"
#include "app/rendercommand.h"
#include "app/reportcli.h"
#include "cli/quoltarguments.h"
#include "model/libraryfiles.h"
#include "settings/filetypes.h"
#include "settings/settingsstore.h"
#include "settings/translation.h"
#include "settings/ui/interfacefont.h"
#include <QApplication>
#include <QStringList>
#include <QTextStream>

int RunQuolt(int argc, char *argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  // Answered before Qt sets up a display, so they work without one.
  if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
    QTextStream(stdout) << QuoltUsage();
    return 0;
  }
  if (arguments.contains(QStringLiteral("--version"))) {
    QTextStream(stdout) << "quolt " << QUOLT_VERSION << "\n";
    return 0;
  }
  if (IsRenderCommand(arguments) && !DisplayAvailable()) {
    QTextStream(stderr) << "quolt: --render draws with OpenGL and needs a display; without one, run it under "
                           "Xvfb: xvfb-run -a quolt --render ...\n";
    return 1;
  }
  if (IsReportCommand(arguments)) {
    if (ReportNeedsOpenGL(arguments) && !DisplayAvailable()) {
      QTextStream(stderr)
          << "quolt: this report draws the load with OpenGL and needs a display; without one, "
             "run it under Xvfb: xvfb-run -a quolt --report ...\n";
      return 1;
    }
    // The packing list needs no display at all.
    if (!DisplayAvailable())
      qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quolt"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quolt!"));
  QApplication::setApplicationVersion(QStringLiteral(QUOLT_VERSION));

  if (IsRenderCommand(arguments))
    return RunRenderCommand(arguments);

  LanguageStartup();
  LoadSettings();
  if (IsReportCommand(arguments))
    return RunReportCommand(arguments);
  TakeSystemInterfaceFont();
  // Every start repairs the desktop's link from our file types to this program,
  // unless an installed package has registered them for the whole system.
  if (SystemDesktopEntry().isEmpty())
    RegisterFileTypes(QApplication::applicationFilePath());

  TForm1 window;
  window.LoadLibraryFiles(PerUserFolder());
  QStringList files = QApplication::arguments();
  files.removeFirst();
  window.OpenStartupFiles(files);
  // A plan left by a crash is offered also when files are named: the user
  // may have come back for just that plan, and No leaves the files open.
  // QUOLT_RECOVERY_ANSWER=yes|no answers the question without a dialog, for
  // tests that drive the program in a child process.
  const QString answer = qEnvironmentVariable("QUOLT_RECOVERY_ANSWER");
  if (!answer.isEmpty())
    window.AskRestorePlan = [yes = answer == QLatin1String("yes")](const QString &) { return yes; };
  window.StartRecovery(RecoveryFolder());
  window.show();
  window.ScheduleStartupWizard();
  return QApplication::exec();
}

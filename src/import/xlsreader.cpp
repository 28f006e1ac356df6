/*
 * Reads an .xls workbook with FreeXL in a forked child and sends the result back through a pipe as
 * a QDataStream. The child writes a success flag, then either the sheet count with each name and
 * its rows, or the error text; the parent has to read in that same order. The parent first gathers
 * the whole reply, then checks how the child ended, and only then decodes it into a new workbook.
 * Without a pipe or a child the read takes place in the calling process.
 */
#include "xlsreader.h"
#include "errors.h"
#include <QDataStream>
#include <QFile>
#include <QDeadlineTimer>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <freexl.h>

namespace {
QString Why(int code) {
  switch (code) {
  case FREEXL_FILE_NOT_FOUND: return QStringLiteral("the file cannot be opened");
  case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("not enough memory");
  case FREEXL_CRAFTED_FILE: return QStringLiteral("the file is damaged");
  default: return QStringLiteral("not an Excel 97 workbook or damaged (code %1)").arg(code);
  }
}

// Bytes the parent is willing to buffer. Past this it stops reading and closes the pipe, so that a
// child still writing fails and exits with 1.
constexpr qint64 kMaxReply = 1'000'000'000;
// Even a workbook of the largest size reads in seconds; longer is a hang.
constexpr qint64 kMaxReadingMs = 120'000;

bool WriteAll(int fd, const QByteArray &bytes) {
  // A pipe may take only part of the bytes at a time, so each round goes on from done; a write
  // interrupted by a signal is tried again.
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += n;
  }
  return true;
}

struct THandle {
  // Stays null until freexl_open fills it in. The destructor then closes it on each way out of
  // ReadXlsHere, the throws included.
  const void *Handle = nullptr;
  ~THandle() {
    if (Handle)
      freexl_close(Handle);
  }
};

// Reads in this process; the library's faults are this process's faults.
TWorkbook ReadXlsHere(const QString &fileName) {
  THandle xls;
  const int opened = freexl_open(QFile::encodeName(fileName).constData(), &xls.Handle);
  if (opened != FREEXL_OK)
    throw EQuoltError(Why(opened));
  unsigned int info = 0;
  if (freexl_get_info(xls.Handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    throw EQuoltError(QStringLiteral("the workbook is protected by a password"));
  unsigned int sheets = 0;
  if (freexl_get_info(xls.Handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
    throw EQuoltError(Why(FREEXL_INVALID_HANDLE));
  TWorkbook book;
  for (unsigned int s = 0; s < sheets; ++s) {
    const char *name = nullptr;
    if (freexl_get_worksheet_name(xls.Handle, quint16(s), &name) != FREEXL_OK)
      throw EQuoltError(QStringLiteral("sheet %1 cannot be read").arg(s + 1));
    // The reference is used only until the next round's AddSheet, which may move the sheets.
    TSheet &sheet = book.AddSheet(QString::fromUtf8(name ? name : ""));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(xls.Handle, quint16(s)) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.Handle, &rows, &columns) != FREEXL_OK)
      throw EQuoltError(QStringLiteral("sheet \"%1\" cannot be read").arg(sheet.Name));
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        // A cell that cannot be read is skipped, while a sheet that cannot be read ends the whole
        // import.
        if (freexl_get_cell_value(xls.Handle, r, c, &value) != FREEXL_OK)
          continue;
        QVariant cell;
        switch (value.type) {
        // Integers become doubles, so each number in the sheet has one type and CellText formats
        // it through its Double branch.
        case FREEXL_CELL_INT: cell = double(value.value.int_value); break;
        case FREEXL_CELL_DOUBLE:
          // An infinity or NaN leaves cell invalid, and the cell is then left out like an empty
          // one.
          if (std::isfinite(value.value.double_value))
            cell = value.value.double_value;
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        // FreeXL delivers dates and times as text, so they share the branch of the strings.
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          if (value.value.text_value && *value.value.text_value)
            cell = QString::fromUtf8(value.value.text_value);
          break;
        default: break;
        }
        if (cell.isValid())
          sheet.SetCell(r, c, cell);
      }
  }
  return book;
}
} // namespace

TWorkbook ReadXlsFile(const QString &fileName) {
  // The library trusts the file's record lengths more than it should: it
  // reads in a child process, so a hostile file can at worst end the child.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0)
    return ReadXlsHere(fileName);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]), ::close(pipeFds[1]);
    return ReadXlsHere(fileName);
  }
  // The child must never return to the caller. It leaves through _exit, which runs none of the
  // exit handlers and static destructors it inherited from the parent.
  if (child == 0) {
    ::close(pipeFds[0]);
    QByteArray reply;
    QDataStream out(&reply, QIODevice::WriteOnly);
    try {
      // The workbook is complete before anything is put into reply, so a throw while reading
      // leaves reply empty and the false flag comes first in it.
      const TWorkbook book = ReadXlsHere(fileName);
      out << true << qint32(book.Sheets.size());
      for (const TSheet &sheet : book.Sheets)
        out << sheet.Name << sheet.Rows;
    } catch (const EQuoltError &e) {
      out << false << e.Message();
    }
    ::_exit(WriteAll(pipeFds[1], reply) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  // The parent has closed its own write end by now; while it was open, read would never report the
  // end of the reply.
  QByteArray reply;
  char chunk[65536];
  QDeadlineTimer deadline(kMaxReadingMs);
  bool late = false;
  for (;;) {
    pollfd ready{pipeFds[0], POLLIN, 0};
    // Waits only for what is left of the one deadline, so a child that sends slowly gets no fresh
    // time with each chunk.
    const int polled = ::poll(&ready, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
    if (polled == 0) {
      // The child is killed here because the waitpid below would otherwise block on it.
      late = true;
      ::kill(child, SIGKILL);
      break;
    }
    // A failed poll is turned into a failed read, so one errno test covers an interruption of
    // either.
    const ssize_t n = polled < 0 ? -1 : ::read(pipeFds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR)
      continue;
    // Zero is the regular end of the reply; an error or an oversized reply leaves the loop the
    // same way and is told apart by the checks below.
    if (n <= 0 || reply.size() + n > kMaxReply)
      break;
    reply.append(chunk, n);
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Tested before the exit status, since a child killed for being late would otherwise be reported
  // as a damaged file.
  if (late)
    throw EQuoltError(QStringLiteral("the workbook reader did not finish within %1 s").arg(kMaxReadingMs / 1000));
  // A child that reports an error in its reply still exits with 0, so this catches only a crash or
  // a failed write.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw EQuoltError(QStringLiteral("the file is damaged: the workbook reader stopped on it"));
  QDataStream in(reply);
  bool ok = false;
  in >> ok;
  if (!ok) {
    QString message;
    in >> message;
    throw EQuoltError(message);
  }
  qint32 count = 0;
  in >> count;
  TWorkbook book;
  // The stream status ends the loop at the first failed read, so a truncated reply does not add a
  // sheet for each one still counted.
  for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    TSheet &sheet = book.AddSheet(QString());
    QList<QVariantList> rows;
    in >> sheet.Name >> rows;
    // Through SetCell again, so the bounds hold here as they held there.
    for (int r = 0; r < rows.size(); ++r)
      for (int c = 0; c < rows[r].size(); ++c)
        if (rows[r][c].isValid())
          sheet.SetCell(r, c, rows[r][c]);
  }
  if (in.status() != QDataStream::Ok)
    throw EQuoltError(QStringLiteral("the workbook reader's answer was cut short"));
  return book;
}

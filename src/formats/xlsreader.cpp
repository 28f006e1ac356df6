#include "formats/xlsreader.h"
#include "formats/childsandbox.h"
#include "formats/compoundfile.h"
#include "model/errors.h"
#include "model/xmlreader.h"
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <freexl.h>
#include <functional>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The sanitizers reserve terabytes of address space: no limit fits them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUOLT_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define QUOLT_SANITIZED_BUILD 1
#endif
#endif

namespace {
QString TooLarge() {
  return QStringLiteral("the workbook is too large: reading it takes more memory than allowed");
}

QString Why(int code) {
  switch (code) {
  case FREEXL_FILE_NOT_FOUND: return QStringLiteral("the file cannot be opened");
  case FREEXL_INSUFFICIENT_MEMORY: return TooLarge();
  case FREEXL_CRAFTED_FILE: return QStringLiteral("the file is damaged");
  default: return QStringLiteral("not an Excel 97 workbook or damaged (code %1)").arg(code);
  }
}

constexpr qint64 kMaxReply = 1'000'000'000;
// What the reading child may take beyond the address space it inherits: a
// file of the largest size reads in far less.
constexpr qint64 kChildMemory = 2'000'000'000;
// Even a workbook of the largest size reads in seconds; longer is a hang.
constexpr qint64 kMaxReadingMs = 120'000;

bool WriteAll(int fd, const QByteArray &bytes) {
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
  const void *Handle = nullptr;
  ~THandle() {
    if (Handle)
      freexl_close(Handle);
  }
};

// The library gives every cell of one shared string the same pointer: those
// cells get one QString between them instead of a copy each.
class TSharedTexts {
public:
  QString Text(const char *utf8) {
    auto it = m_texts.find(utf8);
    // The pointer is only a hint: a reused buffer must not give an old text.
    if (it == m_texts.end() || qstrcmp(it->Utf8, utf8) != 0)
      it = m_texts.insert(utf8, {QByteArray(utf8), QString::fromUtf8(utf8)});
    return it->Text;
  }

private:
  struct TText {
    QByteArray Utf8;
    QString Text;
  };
  QHash<const char *, TText> m_texts;
};

// Reads in this process; the library's faults are this process's faults.
// "A" for column 0, "AA" for column 26, as the sheet shows them.
QString ColumnLetters(unsigned column) {
  QString letters;
  for (unsigned n = column + 1; n > 0; n = (n - 1) / 26)
    letters.prepend(QChar(u'A' + (n - 1) % 26));
  return letters;
}

// Calls restrict (when given) with true before the library opens the file
// (and reads the whole of it) and with false once it is open.
TWorkbook ReadXlsHere(const QString &fileName, const std::function<void(bool opening)> &restrict = {}) {
  THandle xls;
  const QByteArray name = QFile::encodeName(fileName);
  if (restrict)
    restrict(true);
  const int code = freexl_open(name.constData(), &xls.Handle);
  if (restrict)
    restrict(false);
  if (code != FREEXL_OK)
    throw EQuoltError(Why(code));
  unsigned int info = 0;
  if (freexl_get_info(xls.Handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    throw EQuoltError(QStringLiteral("the workbook is protected by a password"));
  unsigned int sheets = 0;
  if (freexl_get_info(xls.Handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
    throw EQuoltError(Why(FREEXL_INVALID_HANDLE));
  TWorkbook book;
  TSharedTexts shared;
  for (unsigned int s = 0; s < sheets; ++s) {
    const char *name = nullptr;
    if (freexl_get_worksheet_name(xls.Handle, quint16(s), &name) != FREEXL_OK)
      throw EQuoltError(QStringLiteral("sheet %1 cannot be read").arg(s + 1));
    TSheet &sheet = book.AddSheet(QString::fromUtf8(name ? name : ""));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(xls.Handle, quint16(s)) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.Handle, &rows, &columns) != FREEXL_OK)
      throw EQuoltError(QStringLiteral("sheet \"%1\" cannot be read").arg(sheet.Name));
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(xls.Handle, r, c, &value) != FREEXL_OK)
          continue;
        QVariant cell;
        switch (value.type) {
        case FREEXL_CELL_INT: cell = double(value.value.int_value); break;
        case FREEXL_CELL_DOUBLE:
          // Refused as the other readers refuse "nan": no empty cell in its place.
          if (!std::isfinite(value.value.double_value))
            throw EQuoltError(QStringLiteral("cell %1%2 of sheet \"%3\" holds %4, which is no number")
                                  .arg(ColumnLetters(c))
                                  .arg(r + 1)
                                  .arg(sheet.Name.left(40), std::isnan(value.value.double_value)
                                                                ? QStringLiteral("NaN")
                                                                : QStringLiteral("infinity")));
          cell = value.value.double_value;
          break;
        case FREEXL_CELL_SST_TEXT:
          if (value.value.text_value && *value.value.text_value)
            cell = shared.Text(value.value.text_value);
          break;
        case FREEXL_CELL_TEXT:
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

// The child's answer: every distinct text once, then the cells of each
// sheet referring to them, so that a text shared by many cells crosses the
// pipe once.
enum TCellKind : quint8 { EmptyCell, NumberCell, TextCell };

QByteArray EncodeWorkbook(const TWorkbook &book) {
  QStringList texts;
  QHash<const QChar *, qint32> index;
  QByteArray cells;
  QDataStream out(&cells, QIODevice::WriteOnly);
  for (const TSheet &sheet : book.Sheets) {
    out << sheet.Name << qint32(sheet.Rows.size());
    for (const QVariantList &row : sheet.Rows) {
      out << qint32(row.size());
      for (const QVariant &cell : row)
        if (cell.typeId() == QMetaType::QString) {
          const QString text = cell.toString();
          auto it = index.find(text.constData());
          if (it == index.end())
            it = index.insert(text.constData(), qint32(texts.size())), texts << text;
          out << quint8(TextCell) << *it;
        } else if (cell.isValid()) {
          out << quint8(NumberCell) << cell.toDouble();
        } else {
          out << quint8(EmptyCell);
        }
    }
  }
  QByteArray reply;
  QDataStream head(&reply, QIODevice::WriteOnly);
  head << true << qint32(book.Sheets.size()) << texts;
  return reply + cells;
}

TWorkbook DecodeWorkbook(const QByteArray &reply) {
  QDataStream in(reply);
  bool ok = false;
  in >> ok;
  if (!ok) {
    QString message;
    in >> message;
    throw EQuoltError(message);
  }
  qint32 count = 0;
  QStringList texts;
  in >> count >> texts;
  TWorkbook book;
  for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    TSheet &sheet = book.AddSheet(QString());
    qint32 rows = 0;
    in >> sheet.Name >> rows;
    // Through SetCell again, so the bounds hold here as they held there.
    for (qint32 r = 0; r < rows && in.status() == QDataStream::Ok; ++r) {
      qint32 columns = 0;
      in >> columns;
      for (qint32 c = 0; c < columns && in.status() == QDataStream::Ok; ++c) {
        quint8 kind = EmptyCell;
        in >> kind;
        if (kind == NumberCell) {
          double number = 0;
          in >> number;
          sheet.SetCell(r, c, number);
        } else if (kind == TextCell) {
          qint32 text = -1;
          in >> text;
          if (text >= 0 && text < texts.size())
            sheet.SetCell(r, c, texts[text]);
        }
      }
    }
  }
  if (in.status() != QDataStream::Ok)
    throw EQuoltError(QStringLiteral("the workbook reader's answer was cut short"));
  return book;
}

// Bounds the child's address space, so that a workbook that would take all
// memory ends in an error instead of the machine swapping.
void LimitChildMemory() {
#ifndef QUOLT_SANITIZED_BUILD
  // What the parent had mapped (libraries, a graphics driver) stays usable.
  char statm[128] = {};
  const int fd = ::open("/proc/self/statm", O_RDONLY);
  if (fd < 0)
    return;
  const ssize_t n = ::read(fd, statm, sizeof statm - 1);
  ::close(fd);
  const long long pages = n > 0 ? std::atoll(statm) : 0;
  if (pages <= 0)
    return;
  const rlim_t wanted = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(kChildMemory);
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > wanted)) {
    limit.rlim_cur = wanted;
    ::setrlimit(RLIMIT_AS, &limit);
  }
#endif
}
} // namespace

TWorkbook ReadXlsFile(const QString &fileName) {
  // The library follows the file's sector chains without looking for loops
  // or contradictions: they are found here first.
  CheckCompoundFile(ReadWholeFile(fileName, MaxDocumentBytes));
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
  if (child == 0) {
    ::close(pipeFds[0]);
    LimitChildMemory();
    QByteArray reply;
    try {
      // From here on the child can only read, use memory, write the pipe
      // and end (and open files for reading while the library opens the
      // workbook): a fault the file provokes in the library can do no more.
      // Not under the sanitizers: their own checks make calls (pipes they
      // write to) no reader needs.
      const auto restrict = [&](bool opening) {
#ifndef QUOLT_SANITIZED_BUILD
        RestrictToReadingAndWriting(pipeFds[1], opening);
#else
        (void)opening;
#endif
      };
      reply = EncodeWorkbook(ReadXlsHere(fileName, restrict));
    } catch (const EQuoltError &e) {
      QDataStream(&reply, QIODevice::WriteOnly) << false << e.Message();
    } catch (const std::bad_alloc &) {
      reply.clear();
      QDataStream(&reply, QIODevice::WriteOnly) << false << TooLarge();
    }
    ::_exit(WriteAll(pipeFds[1], reply) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  QByteArray reply;
  char chunk[65536];
  QDeadlineTimer deadline(kMaxReadingMs);
  bool late = false, large = false;
  for (;;) {
    pollfd ready{pipeFds[0], POLLIN, 0};
    const int polled = ::poll(&ready, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
    if (polled == 0) {
      late = true;
      ::kill(child, SIGKILL);
      break;
    }
    const ssize_t n = polled < 0 ? -1 : ::read(pipeFds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR)
      continue;
    if (n > 0 && reply.size() + n > kMaxReply) {
      large = true;
      ::kill(child, SIGKILL);
    }
    if (n <= 0 || large)
      break;
    reply.append(chunk, n);
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (late)
    throw EQuoltError(
        QStringLiteral("the workbook reader did not finish within %1 s").arg(kMaxReadingMs / 1000));
  if (large)
    throw EQuoltError(TooLarge());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw EQuoltError(QStringLiteral("the file is damaged: the workbook reader stopped on it"));
  return DecodeWorkbook(reply);
}

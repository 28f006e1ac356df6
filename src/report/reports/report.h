#pragma once
#include "report/renderobjects.h"
#include <QJsonArray>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class TVeskPrintDocument;

// A laid-out report: a header block repeated at the top of every page and
// body blocks below it, carried to further pages as they fill. A block is only
// split when it is taller than a page. The report owns its tree, its builders
// and copies of everything it prints, so it never points into the document.
class TReport {
public:
  TReport();
  ~TReport();

  TRenderRect &Root() { return *m_root; }
  TRenderRect &Header() { return *m_header; }
  // A new body block, appended in order; startsPage puts it at the top of a page.
  TRenderRect &AddBlock(const void *data, TDisplayListBuilder *builder, bool startsPage = false);
  // The blocks added from now on belong to the section that title (a block
  // added before) opens: a page on which the section goes on shows the title
  // again at its top, so the reader knows what the lines belong to. Null ends
  // the section.
  void BeginSection(const TRenderRect *title) { m_section = title; }
  // Numbers every page at its foot: format with %1 for the page and %2 for
  // the count ("Page %1 of %2"), right-aligned in the bottom margin, so the
  // body keeps its room and its page breaks.
  void SetPageFooter(const QString &format) { m_footerFormat = format; }
  // Keeps a builder alive as long as the report.
  TDisplayListBuilder *Own(std::unique_ptr<TDisplayListBuilder> builder);
  // Keeps a data item alive as long as the report; returns it.
  template <class T> T *Keep(std::unique_ptr<T> data) {
    T *raw = data.get();
    m_data.push_back(std::shared_ptr<void>(std::move(data)));
    return raw;
  }

  // Sets the root from the paper and margins, lays the tree out and splits
  // it into pages.
  void Arrange(const TVeskPrintDocument &document);
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  // Draws page (1-based) as a print document's render event does. Throws
  // ERenderRange when pixel values cannot be computed.
  void RenderPage(QPainter &painter, int page, QPoint offset, double horzDpmm, double vertDpmm,
                  double zoom) const;
  // Every text run and tab stop as drawn: page, text, left, top, width (mm on the
  // paper) and the background colour behind it when there is one.
  QJsonArray LayoutDump() const;

private:
  struct TPageSlice {
    double Start = 0; // root coordinates of the first body row on the page
    double End = 0;
    const TRenderRect *Caption = nullptr; // a section title shown again at the top
  };
  std::unique_ptr<TPage> m_pageBuilder;
  std::unique_ptr<TRenderRect> m_root;
  TRenderRect *m_header = nullptr;
  std::vector<TRenderRect *> m_blocks;
  std::vector<bool> m_startsPage;
  std::vector<const TRenderRect *> m_sectionOf; // per block
  const TRenderRect *m_section = nullptr;
  std::vector<std::unique_ptr<TDisplayListBuilder>> m_builders;
  std::vector<std::shared_ptr<void>> m_data;
  std::vector<TPageSlice> m_pages;
  float m_arrangedWidth = -1;
  QString m_footerFormat;
  std::vector<std::unique_ptr<TRenderRect>> m_footers; // per page, made by Arrange

  void NumberPages();

  void Paginate();
  // How far the body of a page is moved down under a repeated section title.
  static double CaptionHeight(const TPageSlice &slice) { return slice.Caption ? slice.Caption->Height : 0; }
  double BodyHeight() const;
};

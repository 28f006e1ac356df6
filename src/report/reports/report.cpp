#include "report/reports/report.h"
#include "report/printdocument.h"
#include <QJsonObject>
#include <QPainter>
#include <cmath>

TReport::TReport() : m_pageBuilder(std::make_unique<TPage>()) {
  m_root = std::make_unique<TRenderRect>(nullptr, nullptr, m_pageBuilder.get());
  m_root->FixedHeight = true;
  m_header = new TRenderRect(m_root.get(), nullptr, nullptr);
  m_header->Kind = KindBlock;
}

TReport::~TReport() {
  // The tree refers to the builders and data: it goes first.
  m_root.reset();
}

TRenderRect &TReport::AddBlock(const void *data, TDisplayListBuilder *builder, bool startsPage) {
  auto *block = new TRenderRect(m_root.get(), data, builder);
  block->Kind = KindBlock;
  m_blocks.push_back(block);
  m_startsPage.push_back(startsPage);
  m_sectionOf.push_back(m_section);
  return *block;
}

TDisplayListBuilder *TReport::Own(std::unique_ptr<TDisplayListBuilder> builder) {
  m_builders.push_back(std::move(builder));
  return m_builders.back().get();
}

void TReport::Arrange(const TVeskPrintDocument &d) {
  m_root->Left = static_cast<float>(d.LeftMargin());
  m_root->Top = static_cast<float>(d.TopMargin());
  m_root->Width = static_cast<float>(d.PaperWidth - d.RightMargin() - d.LeftMargin());
  m_root->Height = static_cast<float>(d.PaperHeight - d.TopMargin() - d.BottomMargin());
  // Lines that wrap to the width are built anew when it changes.
  if (m_root->Width != m_arrangedWidth)
    for (TRenderRect *b : m_blocks)
      if (b->Builder && !b->Builder->FitsWidth(*b, m_root->Width))
        b->ReleaseDisplayLists();
  m_arrangedWidth = m_root->Width;
  m_root->Layout();
  Paginate();
  NumberPages();
}

namespace {
constexpr double kPageTolerance = 1e-3; // mm: far below a line, far above float rounding
constexpr int FooterSize = 9;           // points
constexpr float FooterGap = 2;          // mm below the body: the number stands in the bottom margin
} // namespace

void TReport::NumberPages() {
  m_footers.clear();
  if (m_footerFormat.isEmpty())
    return;
  for (int p = 1; p <= PageCount(); ++p) {
    auto footer = std::make_unique<TRenderRect>(nullptr, nullptr, nullptr);
    footer->Kind = KindBlock;
    footer->Frame.BackgroundVisible = false;
    footer->Left = 0;
    footer->Top = 0;
    footer->Width = m_root->Width;
    footer->SetFont(QStringLiteral("Arial"), 0, FooterSize, 0x404040);
    const QString text = m_footerFormat.arg(p).arg(PageCount());
    footer->AddTab(
        std::max(0.0f, m_root->Width - MeasureText(text, footer->FontName, 0, FooterSize).Width - 0.1f));
    footer->AddText(text);
    footer->Layout();
    m_footers.push_back(std::move(footer));
  }
}

double TReport::BodyHeight() const {
  return std::max(1.0, double(m_root->Height) - m_header->Height);
}

void TReport::Paginate() {
  m_pages.clear();
  const double room = BodyHeight();
  const double bodyTop = m_header->Height;
  TPageSlice page{bodyTop, bodyTop};
  bool pageHasContent = false;
  for (size_t i = 0; i < m_blocks.size(); ++i) {
    const TRenderRect *b = m_blocks[i];
    const double top = b->Top, bottom = double(b->Top) + b->Height;
    const bool fits = bottom - page.Start <= room - CaptionHeight(page) + 1e-4;
    if (pageHasContent && (m_startsPage[i] || !fits)) {
      page.End = top;
      m_pages.push_back(page);
      page = {top, top};
      // A section going on to this page (also on a page of its own) shows its
      // title first, if that leaves room for the block.
      if (m_sectionOf[i] && bottom - top + m_sectionOf[i]->Height <= room + 1e-4)
        page.Caption = m_sectionOf[i];
      pageHasContent = false;
    }
    // A block taller than a page runs over as many pages as it needs.
    while (bottom - page.Start > room + 1e-4) {
      page.End = page.Start + room;
      m_pages.push_back(page);
      page = {page.End, page.End};
    }
    page.End = bottom;
    pageHasContent = true;
  }
  m_pages.push_back(page);
}

void TReport::RenderPage(QPainter &painter, int page, QPoint offset, double horzDpmm, double vertDpmm,
                         double zoom) const {
  if (page < 1 || page > PageCount())
    return;
  const TPageSlice &slice = m_pages[static_cast<size_t>(page - 1)];
  const TRenderTarget target{&painter, double(offset.x()), double(offset.y()), false, zoom, vertDpmm,
                             horzDpmm};
  const double left = m_root->Left, top = m_root->Top;
  m_header->Render(target, top, left);
  // Body rows of this page, moved up below the header; blocks cut at the page
  // end (only those taller than a page) are clipped.
  if (slice.Caption)
    slice.Caption->Render(target, top + m_header->Height - slice.Caption->Top, left);
  const double shift = m_header->Height + CaptionHeight(slice) - slice.Start;
  const double clipTop = offset.y() + (top + m_header->Height + CaptionHeight(slice)) * vertDpmm * zoom;
  const double clipHeight = (slice.End - slice.Start) * vertDpmm * zoom;
  painter.save();
  painter.setClipRect(QRectF(offset.x() + left * horzDpmm * zoom - 1, clipTop,
                             m_root->Width * horzDpmm * zoom + 2, clipHeight + 1));
  for (const TRenderRect *b : m_blocks) {
    // A block only touching the page (its bottom a rounding above the page's
    // start) is not drawn: the clip would hide it, but a PDF would still carry
    // its text, found by a search on this page too.
    const double bottom = double(b->Top) + b->Height;
    if (bottom <= slice.Start + kPageTolerance || b->Top >= slice.End - kPageTolerance)
      continue;
    b->Render(target, top + shift, left);
  }
  painter.restore();
  if (static_cast<size_t>(page) <= m_footers.size())
    m_footers[static_cast<size_t>(page - 1)]->Render(target, top + m_root->Height + FooterGap, left);
}

namespace {
// background: the colour behind r's text, from r or the nearest rectangle around it.
void DumpRect(const TRenderRect &r, double left, double top, int page, QString background, QJsonArray &out) {
  const double l = left + r.Left, t = top + r.Top;
  if (r.Frame.BackgroundVisible && !r.Frame.HasImage)
    background = QStringLiteral("#%1").arg(r.Frame.BackgroundColor, 6, 16, QLatin1Char('0'));
  for (int i = 0; i < r.ChildCount(); ++i)
    DumpRect(*r.Child(i), l, t, page, background, out);
  for (int i = 0; i < r.EntryCount(); ++i) {
    const TDisplayListEntry &e = *r.Entry(i);
    QJsonObject o{{"page", page},
                  {"text", e.Text},
                  {"left", std::round((l + e.Left) * 1000) / 1000},
                  {"top", std::round((t + e.Top) * 1000) / 1000},
                  {"width", std::round(e.Width * 1000) / 1000}};
    if (e.IsTab)
      o.insert(QStringLiteral("tab"), true);
    if (!background.isEmpty())
      o.insert(QStringLiteral("background"), background);
    out.append(o);
  }
}
} // namespace

QJsonArray TReport::LayoutDump() const {
  QJsonArray out;
  for (int p = 0; p < PageCount(); ++p) {
    const TPageSlice &slice = m_pages[static_cast<size_t>(p)];
    DumpRect(*m_header, m_root->Left, m_root->Top, p + 1, QString(), out);
    if (slice.Caption)
      DumpRect(*slice.Caption, m_root->Left, m_root->Top + m_header->Height - slice.Caption->Top, p + 1,
               QString(), out);
    const double shift = m_header->Height + CaptionHeight(slice) - slice.Start;
    for (const TRenderRect *b : m_blocks)
      if (b->Top >= slice.Start - 1e-4 && b->Top < slice.End - 1e-4)
        DumpRect(*b, m_root->Left, m_root->Top + shift, p + 1, QString(), out);
    if (static_cast<size_t>(p) < m_footers.size())
      DumpRect(*m_footers[static_cast<size_t>(p)], m_root->Left, m_root->Top + m_root->Height + FooterGap,
               p + 1, QString(), out);
  }
  return out;
}

#include "guiapp.h"
#include "report/renderobjects.h"
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
const auto *const Env = testing::AddGlobalTestEnvironment(new TGuiEnvironment);

// A text run of a given size, without measuring by font.
TDisplayListEntry &TextRun(TRenderRect &r, float width, float height = 5) {
  TDisplayListEntry &e = r.AddText(QStringLiteral("x"));
  e.Width = width;
  e.Height = height;
  return e;
}

TRenderRect *Child(TRenderRect &parent, quint8 kind, float w, float h, float l = -1, float t = -1) {
  auto *c = new TRenderRect(&parent, nullptr, nullptr);
  c->Kind = kind;
  c->Width = w;
  c->Height = h;
  c->Left = l;
  c->Top = t;
  c->FixedHeight = true;
  return c;
}

TEST(Layout, EmptyRectangleKeepsHeightZeroUnlessFixed) {
  TRenderRect r(nullptr, nullptr, nullptr);
  r.Width = 100;
  r.Layout();
  EXPECT_EQ(r.Height, 0);
  r.FixedHeight = true;
  r.Height = 30;
  r.Layout();
  EXPECT_EQ(r.Height, 30);
}

TEST(Layout, BlocksComeBeforeFlowChildrenWhateverTheirOrder) {
  TRenderRect r(nullptr, nullptr, nullptr);
  r.Width = 100;
  TRenderRect *flow = Child(r, KindFlow, 30, 10);
  TRenderRect *block1 = Child(r, KindBlock, 5, 7);
  TRenderRect *block2 = Child(r, KindBlock, 5, 8);
  r.Layout();
  const struct {
    TRenderRect *rect;
    float left, top, width;
  } expected[] = {{block1, 0, 0, 100}, {block2, 0, 7, 100}, {flow, 0, 15, 30}};
  for (const auto &e : expected) {
    EXPECT_EQ(e.rect->Left, e.left);
    EXPECT_EQ(e.rect->Top, e.top);
    EXPECT_EQ(e.rect->Width, e.width);
  }
  EXPECT_EQ(r.Height, 25);
}

TEST(Layout, TabStopsLineBreaksAndOverlongRuns) {
  struct Case {
    const char *name;
    std::vector<float> items;                       // > 0: run width; < 0: tab stop at -value
    std::vector<std::pair<float, float>> positions; // left, top of each item
    float height;
  };
  const Case cases[] = {
      {"run, tab 10, run", {4, -10, 20}, {{0, 0}, {4, 0}, {10, 0}}, 5},
      {"tab behind the cursor has width 0", {120, -115, 5}, {{0, 0}, {120, 0}, {120, 0}}, 5},
      {"a run that does not fit starts a new line", {150, 60}, {{0, 0}, {0, 5}}, 10},
      {"a run wider than the line sticks out", {10, 250}, {{0, 0}, {0, 5}}, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TRenderRect r(nullptr, nullptr, nullptr);
    r.Width = 190;
    std::vector<TDisplayListEntry *> entries;
    for (float v : c.items)
      entries.push_back(v > 0 ? &TextRun(r, v) : &r.AddTab(-v));
    r.Layout();
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i]->Left, c.positions[i].first) << i;
      EXPECT_EQ(entries[i]->Top, c.positions[i].second) << i;
    }
    EXPECT_EQ(r.Height, c.height);
  }
  TRenderRect r(nullptr, nullptr, nullptr);
  r.Width = 190;
  TextRun(r, 4);
  TDisplayListEntry &tab = r.AddTab(10);
  EXPECT_TRUE(tab.IsTab);
  EXPECT_EQ(tab.FontSize, 0);
  EXPECT_EQ(tab.Text, QStringLiteral("10"));
  r.Layout();
  EXPECT_FLOAT_EQ(tab.Width, 6);
}

TEST(Layout, FlowAndRunsAvoidObstacles) {
  TRenderRect r(nullptr, nullptr, nullptr);
  r.Width = 100;
  TRenderRect *obstacle = Child(r, KindObstacle, 20, 30, 10, 0);
  TRenderRect *flow = Child(r, KindFlow, 15, 5);
  TDisplayListEntry &wide = TextRun(r, 70);
  TDisplayListEntry &next = TextRun(r, 10);
  r.Layout();
  EXPECT_EQ(obstacle->Left, 10); // obstacles keep their place
  EXPECT_FLOAT_EQ(flow->Left, 30.01f);
  EXPECT_EQ(flow->Top, 0);
  // 45.01 + 70 > 100: the run continues below the obstacle.
  EXPECT_EQ(wide.Left, 0);
  EXPECT_EQ(wide.Top, 30);
  EXPECT_EQ(next.Left, 70);
  EXPECT_EQ(r.Height, 35);
}

TEST(Layout, FlowChildWidthChangedByItsHandlerMovesTheCursor) {
  TRenderRect r(nullptr, nullptr, nullptr);
  r.Width = 190;
  r.FixedHeight = true;
  r.Height = 277;
  TRenderRect *pic = Child(r, KindFlow, 100, 100);
  pic->OnLayout = [](TRenderRect &s) {
    s.Width = s.Parent->Width;
    s.Height = s.Width * 0.75f;
  };
  TDisplayListEntry &after = TextRun(r, 10);
  r.Layout();
  EXPECT_EQ(pic->Width, 190);
  EXPECT_FLOAT_EQ(pic->Height, 142.5f);
  EXPECT_EQ(r.Height, 277);
  EXPECT_EQ(after.Top, 142.5f); // 190 + 10 does not fit beside the picture
}

TEST(Layout, BuilderRunsOnceAndReleaseRebuilds) {
  struct Counting : TDisplayListBuilder {
    int calls = 0;
    void Build(TRenderRect &rect, const void *) override {
      ++calls;
      rect.SetFont(QStringLiteral("Arial"), 0, 12, 0);
      rect.AddText(QStringLiteral("Crate"));
    }
  } builder;
  TRenderRect root(nullptr, nullptr, nullptr);
  root.Width = 190;
  auto *line = new TRenderRect(&root, nullptr, &builder);
  line->Kind = KindBlock;
  root.Layout();
  root.Layout();
  EXPECT_EQ(builder.calls, 1);
  EXPECT_GT(line->Entry(0)->Width, 5);
  EXPECT_FLOAT_EQ(line->Entry(0)->Baseline, 0.75f * line->Entry(0)->Height);
  root.ReleaseDisplayLists();
  EXPECT_EQ(line->EntryCount(), 0);
  root.Layout();
  EXPECT_EQ(builder.calls, 2);
}

TEST(Layout, DestroyingAChildUnlinksIt) {
  TRenderRect root(nullptr, nullptr, nullptr);
  auto *a = new TRenderRect(&root, nullptr, nullptr);
  new TRenderRect(a, nullptr, nullptr);
  auto *b = new TRenderRect(&root, nullptr, nullptr);
  delete a;
  ASSERT_EQ(root.ChildCount(), 1);
  EXPECT_EQ(root.Child(0), b);
}

TEST(Layout, MeasuredTextScalesWithFontSize) {
  const TTextSize s12 = MeasureText(QStringLiteral("Packing List"), QStringLiteral("Arial"), 0, 12);
  const TTextSize s24 = MeasureText(QStringLiteral("Packing List"), QStringLiteral("Arial"), 0, 24);
  EXPECT_GT(s12.Width, 15);
  EXPECT_LT(s12.Width, 35);
  EXPECT_NEAR(s24.Width, 2 * s12.Width, 0.5);
  EXPECT_GT(s12.Height, 3.5);
}

TEST(Layout, LightenHalvesTowardsGrey) {
  EXPECT_EQ(Lighten(0x000000), 0x808080u);
  EXPECT_EQ(Lighten(0xFFFFFF), 0xFFFFFFu);
  EXPECT_EQ(Lighten(0xFF000000u), 0xFF808080u);
}
} // namespace

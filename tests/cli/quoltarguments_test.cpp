/*
 * Tests the argument parsers of the windowed program directly, without starting it. Each parser
 * takes an argument list and either fills a request and returns true, or returns false with a
 * message in the error string. The refusal tests walk tables of bad command lines and compare the
 * start of the message; the others check the parsed fields and the usage text.
 */
#include "cli/quoltarguments.h"
#include <gtest/gtest.h>

namespace {

// Handed to ParseReportRequest, which leaves it to the caller to say which report kinds exist.
// Only these two pass, so "poster" is refused.
bool KnownKind(const QString &kind) {
  return kind == QLatin1String("packinglist") || kind == QLatin1String("3dview");
}

struct TRefusal {
  QStringList Arguments;
  const char *Says; // what standard error starts with
};

// Each case shows which complaint wins. A stray argument, a bad value or an unknown kind is named
// exactly; a missing document or output gets the usage. A second document counts as unexpected,
// and so does an --output at the end with no value after it.
TEST(QuoltArguments, ReportsAreRefusedWithTheReasonFirst) {
  const TRefusal cases[] = {
      {{"--report", "packinglist", "--output", "a.pdf", "--frobnicate", "plan.quolt"},
       "quolt: unexpected argument \"--frobnicate\"\nusage: quolt --report"},
      {{"--report", "packinglist", "--dpi", "9", "--output", "a.png", "plan.quolt"},
       "quolt: --dpi wants a whole number from 10 to 1200"},
      {{"--report", "packinglist", "--dpi", "many", "--output", "a.png", "plan.quolt"}, "quolt: --dpi wants"},
      // An unknown kind is named even when more is missing.
      {{"--report", "poster", "--output", "a.pdf"}, "quolt: unknown report \"poster\""},
      {{"--report", "packinglist", "--output", "a.pdf"}, "quolt: usage: quolt --report"},
      {{"--report", "packinglist", "plan.quolt"}, "quolt: usage: quolt --report"},
      {{"--report", "packinglist", "--output", "a.docx", "plan.quolt"},
       "quolt: the output must end in .pdf or .png: \"a.docx\""},
      {{"--report", "packinglist", "--output", "a.pdf", "one.quolt", "two.quolt"},
       "quolt: unexpected argument \"two.quolt\""},
      {{"--report", "packinglist", "plan.quolt", "--output"}, "quolt: unexpected argument \"--output\""},
  };
  for (const TRefusal &c : cases) {
    TReportRequest r;
    QString error;
    EXPECT_FALSE(ParseReportRequest(c.Arguments, KnownKind, &r, &error)) << c.Says;
    EXPECT_TRUE(error.startsWith(QLatin1String(c.Says))) << error.toStdString();
    // The message ends its own line, so a caller need not add a line break.
    EXPECT_TRUE(error.endsWith(QLatin1Char('\n'))) << error.toStdString();
  }
}

TEST(QuoltArguments, AReportRequestCarriesEveryOption) {
  TReportRequest r;
  QString error;
  // The document may come before the options, and the upper-case ending of A.PNG still counts as
  // PNG.
  ASSERT_TRUE(ParseReportRequest({"plan.quolt", "--report", "3dview", "--output", "A.PNG", "--dpi", "300",
                                  "--layout-json", "l.json", "--steps-json", "s.json"},
                                 KnownKind, &r, &error))
      << error.toStdString();
  EXPECT_EQ(r.Kind, "3dview");
  EXPECT_EQ(r.Document, "plan.quolt");
  EXPECT_TRUE(r.Png());
  EXPECT_EQ(r.Dpi, 300);
  EXPECT_EQ(r.LayoutJson, "l.json");
  EXPECT_EQ(r.StepsJson, "s.json");
  // The steps alone are a report's output too.
  TReportRequest steps;
  // No --output here: --steps-json satisfies the need for an output, while the same line without
  // it is refused with the usage above.
  EXPECT_TRUE(ParseReportRequest({"--report", "packinglist", "--steps-json", "s.json", "plan.quolt"},
                                 KnownKind, &steps, &error));
}

TEST(QuoltArguments, RenderRequests) {
  TRenderRequest r;
  QString error;
  ASSERT_TRUE(ParseRenderRequest({"--render", "top", "--size", "640x480", "--color", "dg", "--labels",
                                  "--output", "p.png", "plan.quolt"},
                                 &r, &error));
  EXPECT_EQ(r.View, "top");
  EXPECT_EQ(r.Width, 640);
  EXPECT_EQ(r.Height, 480);
  EXPECT_EQ(r.Colour, "dg");
  EXPECT_TRUE(r.Labels);
  // No argument set a mode, so the field stays empty instead of taking a named default.
  EXPECT_TRUE(r.Mode.isEmpty());

  // "640x" lacks its height; "999999x1" is well formed but out of range, and both get the same
  // message. A missing output answers with the bare usage, without the "quolt: " prefix that
  // reports have.
  const TRefusal cases[] = {
      {{"--render", "top", "--size", "640x", "--output", "p.png", "plan.quolt"}, "quolt: --size wants"},
      {{"--render", "top", "--size", "999999x1", "--output", "p.png", "plan.quolt"}, "quolt: --size wants"},
      {{"--render", "top", "--output", "p.png", "plan.quolt", "--shiny"},
       "quolt: unexpected argument \"--shiny\""},
      {{"--render", "top", "plan.quolt"}, "usage: quolt --render"},
  };
  for (const TRefusal &c : cases) {
    // A new request for each case, so nothing parsed earlier carries over.
    TRenderRequest refused;
    EXPECT_FALSE(ParseRenderRequest(c.Arguments, &refused, &error)) << c.Says;
    EXPECT_TRUE(error.startsWith(QLatin1String(c.Says))) << error.toStdString();
  }
}

// The usage text has to keep listing these file endings and both modes; an ending dropped from it
// fails here by name.
TEST(QuoltArguments, TheUsageNamesEveryKindOpened) {
  const QString usage = QuoltUsage();
  for (const char *kind : {".quolt", ".ptn", ".0ll", ".csv", ".xls", ".xlsx"})
    EXPECT_TRUE(usage.contains(QLatin1String(kind))) << kind;
  EXPECT_TRUE(usage.contains(QLatin1String("--report")) && usage.contains(QLatin1String("--render")));
}

} // namespace

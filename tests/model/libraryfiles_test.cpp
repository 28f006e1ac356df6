/*
 * Runs the type libraries through files in temporary folders: loading at program start, saving at
 * exit, and export and import of chosen container types. LoadLibraries takes a user folder and a
 * data folder and returns its errors as texts, while whatever it could read stays in the
 * libraries. SaveLibraries later writes from those same libraries, so a failed read must still be
 * known when it runs, or the user's file would be cut down to the part that was read.
 */
#include "model/document.h"
#include "model/libraries.h"
#include "model/libraryfiles.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LibraryFiles, FirstStartAndExit) {
  QTemporaryDir user;
  TDocument doc;
  TLibraries libs;
  // The user folder is empty, so the container types are the factory ones and the dangerous goods
  // come from the data folder.
  const QStringList errors = LoadLibraries(user.path(), QStringLiteral(QUOLT_BUILD_DATA), doc, libs);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  ASSERT_EQ(libs.ContainerTypes.Count(), 11); // nine containers, two road vehicles
  ASSERT_NE(libs.DangerousGoodsTypes.FindByUNNumber("1203"), nullptr);
  EXPECT_EQ(libs.DangerousGoodsTypes.FindByUNNumber("1203")->IMDGClass, "3");
  EXPECT_EQ(libs.Segregation.Lookup("3", "5.1"), "2");
  EXPECT_EQ(doc.Containers.Count(), 0);

  // Neither a nor b exists yet; SaveLibraries has to create the whole path.
  const QString sub = user.filePath("a/b");
  SaveLibraries(sub, libs);
  QDir dir(sub);
  EXPECT_TRUE(dir.exists("quolt.containertypes"));
  EXPECT_TRUE(dir.exists("quolt.packagetypes"));
  // Dangerous goods are not among the libraries saved, which is why the reload below finds none.
  EXPECT_FALSE(dir.exists("quolt.dangerousgoodstypes"));

  // The next start reads the written library back: the same eleven types, no duplicates.
  TLibraries again;
  LoadLibraries(sub, QString(), doc, again);
  EXPECT_EQ(again.ContainerTypes.Count(), 11);
  EXPECT_EQ(again.DangerousGoodsTypes.Count(), 0);
}

TEST(LibraryFiles, UserDangerousGoodsWinAndErrorsKeepTheRest) {
  QTemporaryDir user;
  QFile goods(QDir(user.path()).filePath("quolt.dangerousgoodstypes"));
  ASSERT_TRUE(goods.open(QIODevice::WriteOnly));
  goods.write("<quolt><dangerousgoods><unnumber>9999</unnumber></dangerousgoods></quolt>");
  // Closing writes out the buffered bytes; LoadLibraries opens the file by name and could
  // otherwise find it empty.
  goods.close();
  QFile types(QDir(user.path()).filePath("quolt.containertypes"));
  ASSERT_TRUE(types.open(QIODevice::WriteOnly));
  // The first type is sound and the second has a width that is no number, so the error comes after
  // one type is already in the library.
  types.write("<quolt><containertype><description>Mine</description><width>1</width></containertype>"
              "<containertype><description>Bad</description><width>one</width></containertype></quolt>");
  types.close();
  TDocument doc;
  TLibraries libs;
  const QStringList errors = LoadLibraries(user.path(), QStringLiteral(QUOLT_BUILD_DATA), doc, libs);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("'one'"));
  EXPECT_EQ(libs.ContainerTypes.Count(), 1); // what was read stays; no factory types then
  EXPECT_EQ(libs.DangerousGoodsTypes.Count(), 1);
  // The user's file replaces the supplied list and is not merged with it: its single entry 9999 is
  // there, 1203 is not.
  EXPECT_EQ(libs.DangerousGoodsTypes.FindByUNNumber("1203"), nullptr);
}

// A library that reads only in part is never rewritten with that part.
TEST(LibraryFiles, ABrokenLibraryFileIsKeptAsItWas) {
  for (const char *name : {"quolt.containertypes", "quolt.packagetypes"}) {
    SCOPED_TRACE(name);
    QTemporaryDir user;
    const QString path = QDir(user.path()).filePath(name);
    const bool containers = QByteArray(name).endsWith("containertypes");
    const QByteArray element = containers ? "containertype" : "packagetype";
    QByteArray bytes = "<quolt>";
    // The faulty width stands between two good ones, so writing back just what was read would lose
    // entries of the file.
    for (const char *width : {"1000", "2,000", "3000"})
      bytes += "<" + element + "><description>T" + width + "</description><width>" + width + "</width></" +
               element + ">";
    bytes += "</quolt>";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TDocument doc;
    TLibraries libs;
    const QStringList errors = LoadLibraries(user.path(), QString(), doc, libs);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(path) && errors[0].contains("<width>")) << errors[0].toStdString();
    // Saves from the very libraries whose load failed, as the program does on exit after a bad
    // start.
    SaveLibraries(user.path(), libs);
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
  }
}

TEST(LibraryFiles, ExportImportAndReset) {
  QTemporaryDir dir;
  TDocument doc;
  TLibraries libs;
  libs.ContainerTypes.CreateFactoryTypes();
  const QString file = dir.filePath("mine.containertypes");
  // Passed as 4, 1 but written as 1, 4: the file follows the library, not the selection.
  ExportContainerTypes(file, libs, {libs.ContainerTypes[4], libs.ContainerTypes[1]});
  TLibraries other;
  ImportContainerTypes(file, doc, other);
  // The second import finds both types present and adds nothing, so the count stays at 2.
  ImportContainerTypes(file, doc, other);
  ASSERT_EQ(other.ContainerTypes.Count(), 2);
  EXPECT_EQ(other.ContainerTypes[0]->Description, "40' Standard Container"); // library order
  EXPECT_EQ(other.ContainerTypes[1]->Description, "20' Non-Insulated Reefer Container");
  // The import reads through doc, which must not take the library file for its own document name.
  EXPECT_TRUE(doc.DocumentFileName.isEmpty());
  other.ContainerTypes.Add(std::make_unique<TContainerType>("g", "d", 1, 1, 1, 1));
  // The type added above goes too; kept beside the factory set it would make 12.
  ResetContainerTypes(other);
  EXPECT_EQ(other.ContainerTypes.Count(), 11);
}

} // namespace

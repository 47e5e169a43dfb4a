/*
 * Checks short_names, which takes a whole directory listing and gives a DOS name for each entry at
 * the same position. The listing has to be seen as a whole because an alias depends on the names
 * beside it. The tests build entries with files(), and names_of() turns the result into a map from
 * host name to DOS name after checking that the reversed listing gives the same names. Names that
 * fit are only put in upper case; others get a numbered alias, and hidden ones an empty name.
 */
#include "console/file_system_short_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace tv {
namespace {

// The DOS name of each host name, whatever order the host lists them in.
std::map<std::string, std::string> names_of(std::vector<DirectoryEntry> entries) {
  const std::vector<std::string> dos = short_names(entries);
  std::map<std::string, std::string> out;
  for (size_t i = 0; i < entries.size(); ++i) out[entries[i].name] = dos[i];
  // The second run sees the entries back to front. Each host name must keep its DOS name, or a
  // file could change its name when the host lists the directory differently.
  std::reverse(entries.begin(), entries.end());
  const std::vector<std::string> again = short_names(entries);
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(again[i], out[entries[i].name]) << entries[i].name;
  return out;
}

std::vector<DirectoryEntry> files(std::initializer_list<const char*> names) {
  std::vector<DirectoryEntry> v;
  for (const char* n : names) v.push_back({n, FileKind::regular});
  return v;
}

using Names = std::map<std::string, std::string>;

TEST(ShortNames, DosNamesKeepThemselvesInUpperCase) {
  EXPECT_EQ(names_of(files({"rain.dat", "AB2.TXT", "abc", "F-1_(2).$$$", "Mixed.Dat"})),
            (Names{{"rain.dat", "RAIN.DAT"}, {"AB2.TXT", "AB2.TXT"}, {"abc", "ABC"},
                   {"F-1_(2).$$$", "F-1_(2).$$$"}, {"Mixed.Dat", "MIXED.DAT"}}));
}

TEST(ShortNames, LongAndOddNamesGetNumberedAliases) {
  // SUNSPO~1.DAT is taken by a real file, so the two long names get 2 and 3 in the order of their
  // names. Blanks are dropped, other characters that DOS does not allow become underscores, one
  // for each byte, and the extension is what follows the last dot, cut to three.
  EXPECT_EQ(names_of(files({"sunspots_monthly.dat", "sunspots_yearly.dat", "SUNSPO~1.DAT", "my data.csv",
                            "archive.tar.gz", "readme.", "caf\xC3\xA9.txt", "x.html", "a+b=c.dat"})),
            (Names{{"sunspots_monthly.dat", "SUNSPO~2.DAT"},
                   {"sunspots_yearly.dat", "SUNSPO~3.DAT"},
                   {"SUNSPO~1.DAT", "SUNSPO~1.DAT"},  // a host name that is the alias keeps it
                   {"my data.csv", "MYDATA~1.CSV"},
                   {"archive.tar.gz", "ARCHIV~1.GZ"},
                   {"readme.", "README~1"},
                   {"caf\xC3\xA9.txt", "CAF__~1.TXT"},
                   {"x.html", "X~1.HTM"},
                   {"a+b=c.dat", "A_B_C~1.DAT"}}));
}

// The base has eight places including the tilde and the number: six letters with one digit, five
// with two.
TEST(ShortNames, TenAndMoreClashesShortenTheBase) {
  std::vector<DirectoryEntry> many;
  for (int i = 0; i < 12; ++i) many.push_back({"longname" + std::to_string(100 + i) + ".dat", FileKind::regular});
  const Names n = names_of(many);
  EXPECT_EQ(n.at("longname100.dat"), "LONGNA~1.DAT");
  EXPECT_EQ(n.at("longname108.dat"), "LONGNA~9.DAT");
  EXPECT_EQ(n.at("longname109.dat"), "LONGN~10.DAT");
  EXPECT_EQ(n.at("longname111.dat"), "LONGN~12.DAT");
}

// Names whose first eight characters differ but whose aliases keep only six share the numbers.
TEST(ShortNames, BasesSharingTheKeptPrefixShareTheNumbering) {
  // The numbers follow the order of the host names, so abcdefgh_more comes before abcdefzz_long
  // although it is listed after it.
  EXPECT_EQ(names_of(files({"abcdefgh_long.dat", "abcdefzz_long.dat", "abcdefgh_more.dat"})),
            (Names{{"abcdefgh_long.dat", "ABCDEF~1.DAT"}, {"abcdefgh_more.dat", "ABCDEF~2.DAT"},
                   {"abcdefzz_long.dat", "ABCDEF~3.DAT"}}));
  // Thousands of such names: each its own alias, ten and more with a shorter base.
  std::vector<DirectoryEntry> many;
  for (int k = 0; k < 3000; ++k) many.push_back({"data_" + std::to_string(10000 + k) + "_long.csv", FileKind::regular});
  const std::vector<std::string> dos = short_names(many);
  // A set drops duplicates, so equal sizes mean that no alias was given twice.
  EXPECT_EQ(std::set<std::string>(dos.begin(), dos.end()).size(), many.size());
  EXPECT_EQ(dos[0], "DATA_1~1.CSV");
  EXPECT_EQ(dos[9], "DATA_~10.CSV");
  EXPECT_EQ(dos[999], "DAT~1000.CSV");
  EXPECT_EQ(dos[2999], "DAT~3000.CSV");
}

TEST(ShortNames, OfCaseTwinsTheLowerCaseFileKeepsTheName) {
  // In plain byte order RAIN.DAT would come first. The lower-case name is preferred, and the other
  // two are then numbered in byte order.
  EXPECT_EQ(names_of(files({"RAIN.DAT", "rain.dat", "Rain.dat"})),
            (Names{{"rain.dat", "RAIN.DAT"}, {"RAIN.DAT", "RAIN~1.DAT"}, {"Rain.dat", "RAIN~2.DAT"}}));
  // A file before a directory of the same name: the listing shows files only.
  EXPECT_EQ(names_of({{"rain.dat", FileKind::directory}, {"RAIN.DAT", FileKind::regular}}),
            (Names{{"RAIN.DAT", "RAIN.DAT"}, {"rain.dat", "RAIN~1.DAT"}}));
}

TEST(ShortNames, HiddenNamesGetNone) {
  // An empty DOS name marks an entry whose host name begins with a dot.
  EXPECT_EQ(names_of(files({".hidden", "..x", "a.dat"})), (Names{{".hidden", ""}, {"..x", ""}, {"a.dat", "A.DAT"}}));
}

}  // namespace
}  // namespace tv

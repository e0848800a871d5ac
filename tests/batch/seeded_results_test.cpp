// Seeded results pinned for good: a seed a user published must give the
// same log, lattice and summary in every later version. Each case runs the
// built vestrel-batch and compares digests of what it wrote with the values
// recorded when the case was added. A failure here means published results
// changed: that is a bug, not a table to update.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "scratch_dir.h"

namespace vestrel {
namespace {

// The columns every summary and per-round CSV has had from the start; later
// columns come after them and are not pinned here.
constexpr int kSummaryColumns = 20;
constexpr int kRoundsColumns = 16;

// FNV-1a, 64 bits: enough to tell any change of the text.
std::uint64_t Digest(const std::string& text) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001B3ull;
  return hash;
}

// Each line cut after its first `columns` comma-separated fields.
std::string FirstColumns(const std::string& csv, int columns) {
  std::istringstream in(csv);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    std::size_t end = 0;
    for (int i = 0; i < columns && end != std::string::npos; ++i) end = line.find(',', end + (i > 0 ? 1 : 0));
    kept += line.substr(0, end) + '\n';
  }
  return kept;
}

// Standard output up to the grid report (which later versions may widen):
// the log of a single run, or the line of each run of a sweep.
std::string RunLines(const std::string& out) { return out.substr(0, out.find("\n\n")); }

// A start lattice with stripes and blocks of opinions 1..3.
std::string StartLattice() {
  std::string text;
  for (int y = 1; y <= 50; ++y) {
    for (int x = 1; x <= 50; ++x) text += static_cast<char>('1' + (x / 7 + y / 5 + x * y % 3) % 3);
    text += '\n';
  }
  return text;
}

struct Pinned {
  const char* args;
  std::uint64_t out, summary, rounds, final;
};

const Pinned kPinned[] = {
    {"--seed 7", 18156423637868215159u, 10216052107446958057u, 16870100645372918836u, 2804411142202451264u},
    {"--seed 1 --preset 4:4:1:1 --distance 2 --sync --rounds 100", 6118792256344122655u, 13710456343911429060u,
     11349656081308068119u, 15809020775981322741u},
    {"--seed 12345 --preset 4:3:3 --distance 0 --narrow --remove-self --fraction --rounds 60", 14420750312717603399u,
     13283540098800225696u, 14924682683047276677u, 1315364888522978841u},
    {"--seed 99 --preset 6:2:2 --distance nb --rounds 80", 5098845559983190645u, 10169852412518498692u,
     8162394437625709631u, 8975284923141899285u},
    {"--seed 5 --preset 5:2.5:2.5 --distance 1 --edge --rounds 60", 5337596121390909547u, 10056078483882793551u,
     6203903648986018908u, 1315364888522978841u},
    {"--seed 6 --preset 4.5:4.5:1 --distance 3 --fraction --sync --edge --rounds 60", 17980792302840069067u,
     17399731392146280771u, 11104275127649309131u, 7686225432243601056u},
    {"--seed 8 --distance nb --sync --edge --remove-self --rounds 50", 17044120983429124901u, 8506955606862912261u,
     7072860161079016065u, 13890337928891921539u},
    {"--seed 9 --distance 3 --narrow --edge --fraction --remove-self --rounds 40", 8663053407537414303u,
     8097795961886672588u, 3041411064489372458u, 17004669994870281007u},
    {"--seed 10 --preset 4:4:1:1 --sync --narrow --rounds 40", 10989441314783994929u, 15841326757761578914u,
     18175994085461508800u, 8674169446508145640u},
    {"--seed 18446744073709551615 --preset 4:3:3 --distance 2 --fraction --rounds 30", 4002487518738467804u,
     12430212130295335031u, 704953107413652383u, 515752502295919883u},
    {"--seed 2 --preset 4:3:3 --init START --distance nb --sync --rounds 30", 6631047043714953923u, 21767734757905709u,
     6862976787760680232u, 11613083135678321199u},
    {"--seed 2 --preset 4:3:3 --init START --distance 2 --edge --rounds 30", 11195648953824391705u,
     14174788638553036756u, 14199328608355432039u, 14155059443693079543u},
    {"--seed 3 --runs 2 --rounds 25 --distance 2,4 --edge off,on --jobs 2", 6063817182933183670u, 1777726251233482280u,
     592532606322691589u, 10643141887305104685u},
    {"--seed 4 --runs 3 --rounds 20 --preset 6:4,4:3:3 --update async,sync --paired", 12216176838315833841u,
     13767507713123984951u, 1954407167199794402u, 12629404503164444857u},
    {"--seed 11 --runs 2 --rounds 15 --distance nb,0 --scope wide,narrow --self on,off --model accumulative,fraction",
     4478998660585535037u, 14999724048935997186u, 7081046393082190793u, 1315364888522978841u},
    // Synchronous rounds split over threads are the same runs, whatever the threads.
    {"--seed 1 --preset 4:4:1:1 --distance 2 --sync --rounds 100 --threads 3", 6118792256344122655u,
     13710456343911429060u, 11349656081308068119u, 15809020775981322741u},
    {"--seed 8 --distance nb --sync --edge --remove-self --rounds 50 --threads 7", 17044120983429124901u,
     8506955606862912261u, 7072860161079016065u, 13890337928891921539u},
    // Large enough that by default its rounds take every hardware thread.
    {"--seed 12 --size 250x200 --sync --rounds 4", 9677457617841248444u, 12871851540508697322u, 16780694046307760485u,
     10802869346218328668u},
    // At a social temperature, every update a heat bath's draw.
    {"--seed 13 --temperature 0.8 --rounds 40", 3980818206903218127u, 9773844652568669520u, 1020168148698638964u,
     1435859703473408861u},
    {"--seed 14 --preset 4:3:3 --temperature 1.5 --sync --rounds 30 --threads 3", 7392935832252497302u,
     12996509189824683664u, 11189753335351458834u, 773396675640253282u},
    {"--seed 15 --temperature 0.3 --fraction --distance 2 --noise 0.05 --edge --rounds 20", 13808272435918356207u,
     11535739277138355150u, 16194659915306394425u, 2068919789909740870u},
    {"--seed 16 --shares 1:2:1:1:1:1:1:1:1:1 --temperature 4 --distance 1.5 --narrow --rounds 10",
     11360366027822369602u, 6394656404897793053u, 7921587986213607714u, 10049726252876870631u},
    // The one-plus law.
    {"--seed 17 --law one-plus --distance 6 --rounds 60", 2829104833893566742u, 12665609408316530959u,
     17773394044697318115u, 5513303279190689619u},
    {"--seed 18 --law one-plus --distance 0.5 --preset 4:3:3 --sync --edge --fraction --rounds 30 --threads 2",
     1565108608902341057u, 13147478528366287291u, 9593476396942739306u, 1315364888522978841u},
    {"--seed 19 --law one-plus --distance 3 --temperature 0.2 --narrow --rounds 25", 13586725562735457085u,
     5081448417382640542u, 539402092989683974u, 1315364888522978841u},
    // Agents of their own strengths, drawn or given (a leader of strength 100
    // among agents of 0.5), and an external field.
    {"--seed 21 --strengths uniform --rounds 30", 15629442394914564201u, 300928473192251155u, 10122786100506519924u,
     2497791242813613219u},
    {"--seed 26 --strengths LEADER --rounds 30", 16694378978943173189u, 15731233099397187150u, 9548169379692432495u,
     4073278348247027974u},
    {"--seed 22 --field 2:0.3 --rounds 40 --sync --threads 3", 14624264316942074268u, 11828023260122385122u,
     14502198316957490273u, 1425522316514789224u},
    {"--seed 24 --strengths uniform --field 2:1 --temperature 0.4 --sync --fraction --rounds 15", 14121833388452780776u,
     7948483789368839045u, 7555397218674121429u, 9837363742323031637u},
    // Random-sequential rounds: W x H agents drawn with repetition (the
    // values of the literal ring scan, which the kernel's runs equal).
    {"--seed 14 --update random-sequential", 14674024302343579866u, 9618769725664432575u, 5452379669577337541u,
     2612414454763933392u},
    {"--seed 15 --preset 4:3:3 --distance 2 --edge --noise 0.01 --update random-sequential --rounds 30",
     14761918667579746672u, 4730078509389371552u, 13018629938332185974u, 13364748950775763349u},
    {"--seed 16 --runs 2 --rounds 20 --distance nb,2 --update async,random-sequential", 14690276386106191659u,
     11238862983785594077u, 13761642942775215814u, 1315364888522978841u},
    // The Euclidean metric, and every agent acting: bounded, where the kernel
    // counts the rings, and on tori by the nearest images.
    {"--seed 20 --metric euclidean --rings 6 --rounds 30", 1064400224076992532u, 5607068115661288831u,
     4672628525679135084u, 14661875595299390498u},
    {"--seed 21 --rings all --edge --size 41 --law one-plus --distance 2 --temperature 1 --rounds 10",
     1987521467249352000u, 17464572067582023011u, 6461192744565921725u, 6902420297630162538u},
    {"--seed 22 --metric euclidean --rings all --size 21x17 --preset 4:3:3 --sync --rounds 15 --threads 2",
     3345186285696157773u, 2369811165886462600u, 12857819536225800293u, 5810267184171111847u},
    {"--seed 23 --rings all --size 15 --fraction --distance 2 --preset 4:3:3 --rounds 20", 10591581823107718295u,
     14340499597351986526u, 13230195182773128164u, 13877148686005425619u},
    // An opinion an agent at the start, and the ratchet, by which an opinion
    // that dies out is gone for good.
    {"--seed 25 --start distinct --size 21 --rings all --edge --law one-plus --distance 2 --temperature 0.5 --ratchet "
     "--rounds 60",
     13814846267844875443u, 10760984078887384555u, 9740776659511326132u, 17794689360573277069u},
    {"--seed 26 --start distinct --size 30 --rings 4 --distance 1 --sync --ratchet --noise 0.02 --rounds 40 --threads "
     "2",
     12918179640152216427u, 7060435197613669941u, 15203377663125965190u, 3270157679038137897u},
    {"--seed 27 --preset 4:3:3 --ratchet --temperature 0.6 --update random-sequential --rounds 30",
     14332017794327928618u, 7118903720743806647u, 16554317818934118876u, 11465248851486832746u},
    {"--seed 28 --start distinct --size 12x9 --rings 3 --temperature 0.2 --rounds 25", 15350198087813791809u,
     700960760087647680u, 7655566978417296384u, 12560925775632477246u},
};

class SeededResults : public testing::TestWithParam<Pinned> {};

// A strength file of one strong agent at (25, 25) among agents of 0.5.
std::string LeaderStrengths() {
  std::string text = "x,y,persuasiveness,supportiveness\n";
  for (int y = 1; y <= 50; ++y)
    for (int x = 1; x <= 50; ++x) {
      const char* strength = x == 25 && y == 25 ? "100" : "0.5";
      text += std::to_string(x) + "," + std::to_string(y) + "," + strength + "," + strength + "\n";
    }
  return text;
}

// A case's arguments `text`, its start lattice and strengths written into `dir`.
std::vector<std::string> CaseArgs(const char* text, ScratchDir& dir) {
  dir.Write("start.txt", StartLattice());
  dir.Write("leader.csv", LeaderStrengths());
  std::vector<std::string> args;
  std::istringstream words(text);
  for (std::string word; words >> word;)
    args.push_back(word == "START" ? dir.Path("start.txt") : word == "LEADER" ? dir.Path("leader.csv") : word);
  return args;
}

TEST_P(SeededResults, StayAsPublished) {
  ScratchDir dir;
  std::vector<std::string> args = CaseArgs(GetParam().args, dir);
  args.insert(args.end(),
              {"--quiet", "--summary", dir.Path("s.csv"), "--csv", dir.Path("r.csv"), "--final", dir.Path("f.txt")});
  const Outcome run = RunProgram(args);
  ASSERT_EQ(run.status, 0) << run.err;

  const Pinned got{GetParam().args, Digest(RunLines(run.out)), Digest(FirstColumns(dir.Read("s.csv"), kSummaryColumns)),
                   Digest(FirstColumns(dir.Read("r.csv"), kRoundsColumns)), Digest(dir.Read("f.txt"))};
  char row[400];
  std::snprintf(row, sizeof row, "{\"%s\", %lluu, %lluu, %lluu, %lluu}", got.args,
                static_cast<unsigned long long>(got.out), static_cast<unsigned long long>(got.summary),
                static_cast<unsigned long long>(got.rounds), static_cast<unsigned long long>(got.final));
  EXPECT_EQ(got.out, GetParam().out) << "log or run lines changed; now " << row;
  EXPECT_EQ(got.summary, GetParam().summary) << "summary changed; now " << row;
  EXPECT_EQ(got.rounds, GetParam().rounds) << "per-round CSV changed; now " << row;
  EXPECT_EQ(got.final, GetParam().final) << "final lattice changed; now " << row;
}

// Without the per-round CSV, the runs keep only their first and last
// rounds; the summary stays as published.
TEST_P(SeededResults, SummaryAloneStaysAsPublished) {
  ScratchDir dir;
  std::vector<std::string> args = CaseArgs(GetParam().args, dir);
  args.insert(args.end(), {"--quiet", "--summary", dir.Path("s.csv")});
  const Outcome run = RunProgram(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Digest(FirstColumns(dir.Read("s.csv"), kSummaryColumns)), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(Pinned, SeededResults, testing::ValuesIn(kPinned));

}  // namespace
}  // namespace vestrel

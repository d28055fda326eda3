#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/host/host_state.h"
#include "tempo/generation.h"
#include "tempo/region.h"
#include "tempo/settings.h"
#include "tests/support/score_host.h"

namespace {

using tempotest::AllRecords;
using tempotest::kToEnd;
using tempotest::Rec;
using tempotest::Region;

structUserPrefs Prefs(short startUnit, short startBpm, short startModifier, short stopUnit, short stopBpm,
                      short stopModifier, short afterRegion) {
  structUserPrefs prefs{};
  QKTM_REG_SetDefaults(&prefs);
  prefs.startUnit = startUnit;
  prefs.startBpm = startBpm;
  prefs.startModifier = startModifier;
  prefs.stopUnit = stopUnit;
  prefs.stopBpm = stopBpm;
  prefs.stopModifier = stopModifier;
  prefs.afterRegion = afterRegion;
  return prefs;
}

// ---- conversion ----

struct ConversionCase {
  const char* name;
  short unit, count, modifier;
  int expected;
  friend void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }
};

class RealTempo : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(RealTempo, Converts) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(QKTM_CalcRealTempo(c.unit, c.count, c.modifier, kTempoDivisor), c.expected);
}

// Value = (count * beat * 4096 / 60) * 16 / 1000, each division truncating.
INSTANTIATE_TEST_SUITE_P(
    Table, RealTempo,
    ::testing::Values(
        ConversionCase{"Quarter60", kBeatQuarter, 60, kBeatPlain, 67108},     // 4194304 * 16 / 1000
        ConversionCase{"Quarter120", kBeatQuarter, 120, kBeatPlain, 134217},  // 8388608 * 16 / 1000
        // 264 * 1024 * 4096 / 60 = 18454937 (.6 dropped), * 16 / 1000 = 295278 (.99 dropped);
        // one division of 264 * 1024 * 65536 by 60000 would give 295279.
        ConversionCase{"TwoTruncations", kBeatQuarter, 264, kBeatPlain, 295278},
        ConversionCase{"Sixteenth100", kBeatSixteenth, 100, kBeatPlain, 27962},         // 1747626 * 16 / 1000
        ConversionCase{"Eighth100", kBeatEighth, 100, kBeatPlain, 55924},               // 3495253
        ConversionCase{"Quarter100", kBeatQuarter, 100, kBeatPlain, 111848},            // 6990506
        ConversionCase{"Half100", kBeatHalf, 100, kBeatPlain, 223696},                  // 13981013
        ConversionCase{"Whole100", kBeatWhole, 100, kBeatPlain, 447392},                // 27962026
        ConversionCase{"DottedSixteenth100", kBeatSixteenth, 100, kBeatDotted, 41943},  // beat 384
        ConversionCase{"DottedEighth100", kBeatEighth, 100, kBeatDotted, 83886},        // beat 768
        ConversionCase{"DottedQuarter100", kBeatQuarter, 100, kBeatDotted, 167772},     // beat 1536
        ConversionCase{"DottedHalf100", kBeatHalf, 100, kBeatDotted, 335544},           // beat 3072
        ConversionCase{"DottedWhole100", kBeatWhole, 100, kBeatDotted, 671088},         // beat 6144
        ConversionCase{"Quarter600", kBeatQuarter, 600, kBeatPlain, 671088},
        // 600 * 6144 * 4096 = 15099494400 needs more than 32 bits.
        ConversionCase{"DottedWhole600", kBeatWhole, 600, kBeatDotted, 4026531},
        ConversionCase{"Sixteenth20", kBeatSixteenth, 20, kBeatPlain, 5592},
        ConversionCase{"Half60SameAsQuarter120", kBeatHalf, 60, kBeatPlain, 134217},
        ConversionCase{"UnitIndex7IsAQuarter", 7, 100, kBeatPlain, 111848},
        ConversionCase{"NegativeUnitIndexIsAQuarter", -1, 100, kBeatPlain, 111848},
        // Modifier 1 divides the beat by the divisor: 1024 / 3 = 341;
        // 100 * 341 * 4096 / 60 = 2327893, * 16 / 1000 = 37246.
        ConversionCase{"DividedBeat", kBeatQuarter, 100, 1, 37246},
        ConversionCase{"OtherModifierLeavesBeat", kBeatQuarter, 100, 5, 111848}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RealTempoDivisor, ZeroDivisorLeavesTheBeat) {
  EXPECT_EQ(QKTM_CalcRealTempo(kBeatQuarter, 100, 1, 0), 111848);
}

// ---- an independent statement of a run ----

// Walks every 256-EDU grid point of the region (grid from the start position
// in the first measure, from 0 in the others), keeping its distance P from the
// region's start, and picks the points that get a record.
std::vector<Rec> ReferenceRun(const std::vector<std::int32_t>& measures, EREGION r,
                              const structUserPrefs& p) {
  auto duration = [&](int m) -> std::int64_t {
    return m >= 1 && m <= static_cast<int>(measures.size()) ? measures[static_cast<std::size_t>(m) - 1] : 0;
  };
  const std::int64_t S = QKTM_CalcRealTempo(p.startUnit, p.startBpm, p.startModifier, 3);
  const std::int64_t E = QKTM_CalcRealTempo(p.stopUnit, p.stopBpm, p.stopModifier, 3);
  const bool toEnd = r.endPosition == kToEnd;
  std::int64_t D = 0;
  for (int m = r.startMeasure; m <= r.endMeasure; ++m) {
    D += (m == r.endMeasure && !toEnd ? r.endPosition + 1 : duration(m)) -
         (m == r.startMeasure ? r.startPosition : 0);
  }
  struct Point {
    int measure;
    std::int64_t pos, P;
  };
  std::vector<Point> grid;
  std::int64_t before = 0;
  for (int m = r.startMeasure; m <= r.endMeasure; ++m) {
    if (duration(m) == 0) continue;
    const std::int64_t from = m == r.startMeasure ? r.startPosition : 0;
    const std::int64_t to = m == r.endMeasure && !toEnd ? r.endPosition + 1 : duration(m);
    for (std::int64_t pos = from; pos < to; pos += 256) grid.push_back({m, pos, before + pos - from});
    before += to - from;
  }
  std::vector<Rec> records;
  std::int64_t lastP = 0, lastTempo = 0;
  for (const Point& g : grid) {
    const bool first = &g == &grid.front() && g.P == 0;
    if (D <= 0 || (!first && (g.P - lastP) * lastTempo < 20481024)) continue;
    const std::int64_t diff = E - S;
    std::int64_t v;
    if (g.P <= 15000) {
      v = diff * g.P / D;
    } else if (g.P <= 200000) {
      v = diff / 100 * g.P / D * 100;
    } else {
      v = diff / 1000 * g.P / D * 1000;
    }
    records.push_back({g.measure, static_cast<std::int32_t>(g.pos), static_cast<std::int32_t>(S + v)});
    lastP = g.P;
    lastTempo = S + v;
  }
  const int afterMeasure = toEnd ? r.endMeasure + 1 : r.endMeasure;
  const std::int32_t afterPosition = toEnd ? 0 : r.endPosition + 1;
  if (p.afterRegion == 1) {
    records.push_back({afterMeasure, afterPosition, static_cast<std::int32_t>(E)});
  } else if (p.afterRegion == 2) {
    records.push_back({afterMeasure, afterPosition, static_cast<std::int32_t>(S)});
  } else {
    records.push_back({r.endMeasure,
                       static_cast<std::int32_t>(toEnd ? duration(r.endMeasure) - 1 : r.endPosition),
                       static_cast<std::int32_t>(E)});
  }
  return records;
}

class Generation : public tempotest::ScoreTest {
 protected:
  std::vector<Rec> Run(structUserPrefs prefs, EREGION region) {
    (void)QKTM_StartProcess(&prefs, &region);
    return AllRecords(document_);
  }
};

// ---- the two worked examples ----

// Quarter 60 to quarter 120 (S = 67108, E = 134217, diff = 67109) over two 4/4
// measures, D = 8192. Until the tempo reaches 80004, 256 EDU times the last
// tempo is below 20481024, so the steps at 256, 768, 1280 and 1792 are left out.
TEST_F(Generation, WorkedExampleAccelerando) {
  UseScore({4096, 4096});
  const std::vector<Rec> expected = {
      {1, 0, 67108},      // P=0: 67109*0/8192 = 0
      {1, 512, 71302},    // P=512: 67109*512/8192 = 4194
      {1, 1024, 75496},   // P=1024: 67109*1024/8192 = 8388
      {1, 1536, 79690},   // P=1536: 67109*1536/8192 = 12582
      {1, 2048, 83885},   // P=2048: 67109*2048/8192 = 16777
      {1, 2304, 85982},   // P=2304: 67109*2304/8192 = 18874
      {1, 2560, 88079},   // P=2560: 67109*2560/8192 = 20971
      {1, 2816, 90176},   // P=2816: 67109*2816/8192 = 23068
      {1, 3072, 92273},   // P=3072: 67109*3072/8192 = 25165
      {1, 3328, 94371},   // P=3328: 67109*3328/8192 = 27263
      {1, 3584, 96468},   // P=3584: 67109*3584/8192 = 29360
      {1, 3840, 98565},   // P=3840: 67109*3840/8192 = 31457
      {2, 0, 100662},     // P=4096: 67109*4096/8192 = 33554
      {2, 256, 102759},   // P=4352: 67109*4352/8192 = 35651
      {2, 512, 104856},   // P=4608: 67109*4608/8192 = 37748
      {2, 768, 106953},   // P=4864: 67109*4864/8192 = 39845
      {2, 1024, 109051},  // P=5120: 67109*5120/8192 = 41943
      {2, 1280, 111148},  // P=5376: 67109*5376/8192 = 44040
      {2, 1536, 113245},  // P=5632: 67109*5632/8192 = 46137
      {2, 1792, 115342},  // P=5888: 67109*5888/8192 = 48234
      {2, 2048, 117439},  // P=6144: 67109*6144/8192 = 50331
      {2, 2304, 119536},  // P=6400: 67109*6400/8192 = 52428
      {2, 2560, 121634},  // P=6656: 67109*6656/8192 = 54526
      {2, 2816, 123731},  // P=6912: 67109*6912/8192 = 56623
      {2, 3072, 125828},  // P=7168: 67109*7168/8192 = 58720
      {2, 3328, 127925},  // P=7424: 67109*7424/8192 = 60817
      {2, 3584, 130022},  // P=7680: 67109*7680/8192 = 62914
      {2, 3840, 132119},  // P=7936: 67109*7936/8192 = 65011
      {3, 0, 134217},     // closing: stop tempo after the region
  };
  ASSERT_EQ(expected.size(), 29u);
  EXPECT_EQ(Run(Prefs(kBeatQuarter, 60, kBeatPlain, kBeatQuarter, 120, kBeatPlain, kAfterStopAfter),
                Region(1, 0, 2, kToEnd)),
            expected);
  EXPECT_EQ(ReferenceRun({4096, 4096}, Region(1, 0, 2, kToEnd),
                         Prefs(kBeatQuarter, 60, kBeatPlain, kBeatQuarter, 120, kBeatPlain, kAfterStopAfter)),
            expected);
  // One duration per measure to measure the region, one existence query per
  // measure to find nothing to remove, one duration per measure to step, one
  // call per record.
  EXPECT_EQ(fxhost::HostCallCount(), 2u + 2u + 2u + 29u);
}

// Quarter 120 to quarter 60 (S = 134217, E = 67108, diff = -67109, d100 = -671)
// over eight 4/4 measures, D = 32768, closing with the start tempo. From
// P = 15001 the change moves in whole hundreds; below a tempo of 80004 only
// every second step gets a record.
TEST_F(Generation, WorkedExampleRitardandoThroughTheBands) {
  UseScore(std::vector<std::int32_t>(8, 4096));
  const std::vector<Rec> expected = {
      {1, 0, 134217},     // P=0: -67109*0/32768 = 0
      {1, 256, 133693},   // P=256: -67109*256/32768 = -524
      {1, 512, 133169},   // P=512: -67109*512/32768 = -1048
      {1, 768, 132645},   // P=768: -67109*768/32768 = -1572
      {1, 1024, 132120},  // P=1024: -67109*1024/32768 = -2097
      {1, 1280, 131596},  // P=1280: -67109*1280/32768 = -2621
      {1, 1536, 131072},  // P=1536: -67109*1536/32768 = -3145
      {1, 1792, 130547},  // P=1792: -67109*1792/32768 = -3670
      {1, 2048, 130023},  // P=2048: -67109*2048/32768 = -4194
      {1, 2304, 129499},  // P=2304: -67109*2304/32768 = -4718
      {1, 2560, 128975},  // P=2560: -67109*2560/32768 = -5242
      {1, 2816, 128450},  // P=2816: -67109*2816/32768 = -5767
      {1, 3072, 127926},  // P=3072: -67109*3072/32768 = -6291
      {1, 3328, 127402},  // P=3328: -67109*3328/32768 = -6815
      {1, 3584, 126877},  // P=3584: -67109*3584/32768 = -7340
      {1, 3840, 126353},  // P=3840: -67109*3840/32768 = -7864
      {2, 0, 125829},     // P=4096: -67109*4096/32768 = -8388
      {2, 256, 125305},   // P=4352: -67109*4352/32768 = -8912
      {2, 512, 124780},   // P=4608: -67109*4608/32768 = -9437
      {2, 768, 124256},   // P=4864: -67109*4864/32768 = -9961
      {2, 1024, 123732},  // P=5120: -67109*5120/32768 = -10485
      {2, 1280, 123207},  // P=5376: -67109*5376/32768 = -11010
      {2, 1536, 122683},  // P=5632: -67109*5632/32768 = -11534
      {2, 1792, 122159},  // P=5888: -67109*5888/32768 = -12058
      {2, 2048, 121635},  // P=6144: -67109*6144/32768 = -12582
      {2, 2304, 121110},  // P=6400: -67109*6400/32768 = -13107
      {2, 2560, 120586},  // P=6656: -67109*6656/32768 = -13631
      {2, 2816, 120062},  // P=6912: -67109*6912/32768 = -14155
      {2, 3072, 119537},  // P=7168: -67109*7168/32768 = -14680
      {2, 3328, 119013},  // P=7424: -67109*7424/32768 = -15204
      {2, 3584, 118489},  // P=7680: -67109*7680/32768 = -15728
      {2, 3840, 117965},  // P=7936: -67109*7936/32768 = -16252
      {3, 0, 117440},     // P=8192: -67109*8192/32768 = -16777
      {3, 256, 116916},   // P=8448: -67109*8448/32768 = -17301
      {3, 512, 116392},   // P=8704: -67109*8704/32768 = -17825
      {3, 768, 115867},   // P=8960: -67109*8960/32768 = -18350
      {3, 1024, 115343},  // P=9216: -67109*9216/32768 = -18874
      {3, 1280, 114819},  // P=9472: -67109*9472/32768 = -19398
      {3, 1536, 114295},  // P=9728: -67109*9728/32768 = -19922
      {3, 1792, 113770},  // P=9984: -67109*9984/32768 = -20447
      {3, 2048, 113246},  // P=10240: -67109*10240/32768 = -20971
      {3, 2304, 112722},  // P=10496: -67109*10496/32768 = -21495
      {3, 2560, 112197},  // P=10752: -67109*10752/32768 = -22020
      {3, 2816, 111673},  // P=11008: -67109*11008/32768 = -22544
      {3, 3072, 111149},  // P=11264: -67109*11264/32768 = -23068
      {3, 3328, 110624},  // P=11520: -67109*11520/32768 = -23593
      {3, 3584, 110100},  // P=11776: -67109*11776/32768 = -24117
      {3, 3840, 109576},  // P=12032: -67109*12032/32768 = -24641
      {4, 0, 109052},     // P=12288: -67109*12288/32768 = -25165
      {4, 256, 108527},   // P=12544: -67109*12544/32768 = -25690
      {4, 512, 108003},   // P=12800: -67109*12800/32768 = -26214
      {4, 768, 107479},   // P=13056: -67109*13056/32768 = -26738
      {4, 1024, 106954},  // P=13312: -67109*13312/32768 = -27263
      {4, 1280, 106430},  // P=13568: -67109*13568/32768 = -27787
      {4, 1536, 105906},  // P=13824: -67109*13824/32768 = -28311
      {4, 1792, 105382},  // P=14080: -67109*14080/32768 = -28835
      {4, 2048, 104857},  // P=14336: -67109*14336/32768 = -29360
      {4, 2304, 104333},  // P=14592: -67109*14592/32768 = -29884
      {4, 2560, 103809},  // P=14848: -67109*14848/32768 = -30408
      {4, 2816, 103317},  // P=15104: (-671*15104/32768)*100 = -30900
      {4, 3072, 102817},  // P=15360: (-671*15360/32768)*100 = -31400
      {4, 3328, 102317},  // P=15616: (-671*15616/32768)*100 = -31900
      {4, 3584, 101717},  // P=15872: (-671*15872/32768)*100 = -32500
      {4, 3840, 101217},  // P=16128: (-671*16128/32768)*100 = -33000
      {5, 0, 100717},     // P=16384: (-671*16384/32768)*100 = -33500
      {5, 256, 100217},   // P=16640: (-671*16640/32768)*100 = -34000
      {5, 512, 99717},    // P=16896: (-671*16896/32768)*100 = -34500
      {5, 768, 99117},    // P=17152: (-671*17152/32768)*100 = -35100
      {5, 1024, 98617},   // P=17408: (-671*17408/32768)*100 = -35600
      {5, 1280, 98117},   // P=17664: (-671*17664/32768)*100 = -36100
      {5, 1536, 97617},   // P=17920: (-671*17920/32768)*100 = -36600
      {5, 1792, 97017},   // P=18176: (-671*18176/32768)*100 = -37200
      {5, 2048, 96517},   // P=18432: (-671*18432/32768)*100 = -37700
      {5, 2304, 96017},   // P=18688: (-671*18688/32768)*100 = -38200
      {5, 2560, 95517},   // P=18944: (-671*18944/32768)*100 = -38700
      {5, 2816, 94917},   // P=19200: (-671*19200/32768)*100 = -39300
      {5, 3072, 94417},   // P=19456: (-671*19456/32768)*100 = -39800
      {5, 3328, 93917},   // P=19712: (-671*19712/32768)*100 = -40300
      {5, 3584, 93417},   // P=19968: (-671*19968/32768)*100 = -40800
      {5, 3840, 92817},   // P=20224: (-671*20224/32768)*100 = -41400
      {6, 0, 92317},      // P=20480: (-671*20480/32768)*100 = -41900
      {6, 256, 91817},    // P=20736: (-671*20736/32768)*100 = -42400
      {6, 512, 91317},    // P=20992: (-671*20992/32768)*100 = -42900
      {6, 768, 90717},    // P=21248: (-671*21248/32768)*100 = -43500
      {6, 1024, 90217},   // P=21504: (-671*21504/32768)*100 = -44000
      {6, 1280, 89717},   // P=21760: (-671*21760/32768)*100 = -44500
      {6, 1536, 89217},   // P=22016: (-671*22016/32768)*100 = -45000
      {6, 1792, 88617},   // P=22272: (-671*22272/32768)*100 = -45600
      {6, 2048, 88117},   // P=22528: (-671*22528/32768)*100 = -46100
      {6, 2304, 87617},   // P=22784: (-671*22784/32768)*100 = -46600
      {6, 2560, 87117},   // P=23040: (-671*23040/32768)*100 = -47100
      {6, 2816, 86517},   // P=23296: (-671*23296/32768)*100 = -47700
      {6, 3072, 86017},   // P=23552: (-671*23552/32768)*100 = -48200
      {6, 3328, 85517},   // P=23808: (-671*23808/32768)*100 = -48700
      {6, 3584, 85017},   // P=24064: (-671*24064/32768)*100 = -49200
      {6, 3840, 84417},   // P=24320: (-671*24320/32768)*100 = -49800
      {7, 0, 83917},      // P=24576: (-671*24576/32768)*100 = -50300
      {7, 256, 83417},    // P=24832: (-671*24832/32768)*100 = -50800
      {7, 512, 82917},    // P=25088: (-671*25088/32768)*100 = -51300
      {7, 768, 82417},    // P=25344: (-671*25344/32768)*100 = -51800
      {7, 1024, 81817},   // P=25600: (-671*25600/32768)*100 = -52400
      {7, 1280, 81317},   // P=25856: (-671*25856/32768)*100 = -52900
      {7, 1536, 80817},   // P=26112: (-671*26112/32768)*100 = -53400
      {7, 1792, 80317},   // P=26368: (-671*26368/32768)*100 = -53900
      {7, 2048, 79717},   // P=26624: (-671*26624/32768)*100 = -54500
      {7, 2560, 78717},   // P=27136: (-671*27136/32768)*100 = -55500
      {7, 3072, 77617},   // P=27648: (-671*27648/32768)*100 = -56600
      {7, 3584, 76617},   // P=28160: (-671*28160/32768)*100 = -57600
      {8, 0, 75517},      // P=28672: (-671*28672/32768)*100 = -58700
      {8, 512, 74517},    // P=29184: (-671*29184/32768)*100 = -59700
      {8, 1024, 73417},   // P=29696: (-671*29696/32768)*100 = -60800
      {8, 1536, 72417},   // P=30208: (-671*30208/32768)*100 = -61800
      {8, 2048, 71317},   // P=30720: (-671*30720/32768)*100 = -62900
      {8, 2560, 70317},   // P=31232: (-671*31232/32768)*100 = -63900
      {8, 3072, 69217},   // P=31744: (-671*31744/32768)*100 = -65000
      {8, 3584, 68217},   // P=32256: (-671*32256/32768)*100 = -66000
      {9, 0, 134217},     // closing: start tempo after the region
  };
  ASSERT_EQ(expected.size(), 117u);
  const structUserPrefs prefs =
      Prefs(kBeatQuarter, 120, kBeatPlain, kBeatQuarter, 60, kBeatPlain, kAfterStartAfter);
  EXPECT_EQ(Run(prefs, Region(1, 0, 8, kToEnd)), expected);
  EXPECT_EQ(ReferenceRun(std::vector<std::int32_t>(8, 4096), Region(1, 0, 8, kToEnd), prefs), expected);
}

TEST_F(Generation, EveryHostCallCarriesTheInterfaceVersion) {
  UseScore({4096, 4096}, {{1, 100, 5000}});
  fxhost::SetHostCallTrace(true);
  (void)Run(Prefs(kBeatQuarter, 60, kBeatPlain, kBeatQuarter, 120, kBeatPlain, kAfterStopOnLastUnit),
            Region(1, 0, 2, kToEnd));
  ASSERT_FALSE(fxhost::HostCallTrace().empty());
  for (const std::string& line : fxhost::HostCallTrace()) {
    EXPECT_NE(line.find(", 0x1B200000) -> "), std::string::npos) << line;
  }
}

// ---- runs beside the worked examples ----

struct RunCase {
  const char* name;
  std::vector<std::int32_t> measures;
  std::vector<Rec> before;  // records in the score before the run
  EREGION region;
  structUserPrefs prefs;
  // What sets the case apart, on the records after the run.
  std::function<void(const std::vector<Rec>& records, const fxhost::Document& document)> check;
  friend void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }
};

class GenerationRun : public Generation, public ::testing::WithParamInterface<RunCase> {};

TEST_P(GenerationRun, MatchesTheReferenceAndItsOwnPoint) {
  const RunCase& c = GetParam();
  UseScore(c.measures, c.before);
  const std::vector<Rec> records = Run(c.prefs, c.region);
  if (c.before.empty()) {
    EXPECT_EQ(records, ReferenceRun(c.measures, c.region, c.prefs));
  }
  c.check(records, document_);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerationRun,
    ::testing::Values(
        // Dotted half at 40 (S = 134217) down to dotted eighth at 150 (E = 125829)
        // over 3/4 and 6/8 measures: each step's magnitude of change is
        // truncated toward zero, so every stepped tempo lies from S down to above E.
        RunCase{"RitardandoDottedOverMixedMeasures",
                {3072, 3072, 3072, 3072},
                {},
                Region(1, 512, 4, 1535),
                Prefs(kBeatHalf, 40, kBeatDotted, kBeatEighth, 150, kBeatDotted, kAfterStopAfter),
                [](const std::vector<Rec>& records, const fxhost::Document&) {
                  ASSERT_GT(records.size(), 2u);
                  EXPECT_EQ(records.front(), (Rec{1, 512, 134217}));
                  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
                    EXPECT_LE(records[i].tempo, 134217);
                    EXPECT_GT(records[i].tempo, 125829);
                    if (i > 0) {
                      EXPECT_LE(records[i].tempo, records[i - 1].tempo);
                    }
                  }
                  EXPECT_EQ(records.back(), (Rec{4, 1536, 125829}));
                }},
        // D = 3000 + 1 - 1000 = 2001; the grid starts at the start position.
        RunCase{"RegionInsideOneMeasure",
                {4096, 4096},
                {},
                Region(2, 1000, 2, 3000),
                Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 200, kBeatPlain, kAfterStopAfter),
                [](const std::vector<Rec>& records, const fxhost::Document&) {
                  ASSERT_EQ(records.size(), 9u);  // steps at 1000, 1256, ..., 2792 and the closing record
                  EXPECT_EQ(records.front(), (Rec{2, 1000, 111848}));
                  // P = 1792: 111848 + 111848 * 1792 / 2001 = 111848 + 100165
                  EXPECT_EQ(records[7], (Rec{2, 2792, 212013}));
                  EXPECT_EQ(records.back(), (Rec{2, 3001, 223696}));
                }},
        // The first record carries S at position 0 of the next measure that has a duration.
        RunCase{"StartMeasureOfNoDuration",
                {4096, 0, 4096, 4096},
                {},
                Region(2, 0, 3, kToEnd),
                Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 160, kBeatPlain, kAfterStopAfter),
                [](const std::vector<Rec>& records, const fxhost::Document& document) {
                  EXPECT_EQ(records.front(), (Rec{3, 0, 111848}));
                  EXPECT_EQ(document.TempoRecordCount(2), 0);
                  EXPECT_EQ(records.size(), 16u + 1u);
                }},
        // The end position 2048 lies on the grid: the stepped record there
        // comes first, then the closing one with E.
        RunCase{"StopOnLastUnitOnTheGrid",
                {4096},
                {},
                Region(1, 0, 1, 2048),
                Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 150, kBeatPlain, kAfterStopOnLastUnit),
                [](const std::vector<Rec>& records, const fxhost::Document&) {
                  ASSERT_GE(records.size(), 2u);
                  // P = 2048: 111848 + 55924 * 2048 / 2049 = 111848 + 55896
                  EXPECT_EQ(records[records.size() - 2], (Rec{1, 2048, 167744}));
                  EXPECT_EQ(records.back(), (Rec{1, 2048, 167772}));
                }},
        // To the measure's end, the last unit is the measure's duration - 1.
        RunCase{"StopOnLastUnitOfWholeMeasure",
                {4096, 3072},
                {},
                Region(1, 0, 2, kToEnd),
                Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 150, kBeatPlain, kAfterStopOnLastUnit),
                [](const std::vector<Rec>& records, const fxhost::Document&) {
                  EXPECT_EQ(records.back(), (Rec{2, 3071, 167772}));
                }},
        RunCase{"UnknownAfterRegionActsAsStopOnLastUnit",
                {4096},
                {},
                Region(1, 0, 1, 1023),
                Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 150, kBeatPlain, 7),
                [](const std::vector<Rec>& records, const fxhost::Document&) {
                  EXPECT_EQ(records.back(), (Rec{1, 1023, 167772}));
                }},
        // The region ends with the score's last measure: the closing record
        // goes to a measure that the score does not have, and the host keeps it.
        RunCase{"ClosingRecordBeyondTheLastMeasure",
                {4096, 4096},
                {},
                Region(1, 0, 2, kToEnd),
                Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 150, kBeatPlain, kAfterStartAfter),
                [](const std::vector<Rec>& records, const fxhost::Document& document) {
                  EXPECT_EQ(records.back(), (Rec{3, 0, 111848}));
                  EXPECT_TRUE(document.IsBeyondScore(3));
                }},
        // Slow sixteenths (S = 5592): a record only every 20481024 / 5592 = 3663
        // EDU or more, that is every 15th step at first.
        RunCase{"SlowTempoThinsOut",
                {4096, 4096, 4096, 4096},
                {},
                Region(1, 0, 4, kToEnd),
                Prefs(kBeatSixteenth, 20, kBeatPlain, kBeatSixteenth, 40, kBeatPlain, kAfterStopAfter),
                [](const std::vector<Rec>& records, const fxhost::Document&) {
                  ASSERT_GE(records.size(), 2u);
                  EXPECT_EQ(records[1].measure, 1);
                  EXPECT_EQ(records[1].position, 15 * 256);
                }},
        // The run first removes what lies inside the region; outside stays.
        RunCase{"ReplacesRecordsInsideTheRegionOnly",
                {4096, 4096, 4096},
                {{1, 0, 1}, {1, 2047, 2}, {1, 2048, 3}, {2, 5, 4}, {3, 0, 5}},
                Region(1, 2048, 2, kToEnd),
                Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 150, kBeatPlain, kAfterStopAfter),
                [](const std::vector<Rec>& records, const fxhost::Document&) {
                  const auto has = [&](const Rec& r) {
                    return std::find(records.begin(), records.end(), r) != records.end();
                  };
                  EXPECT_TRUE(has({1, 0, 1}));
                  EXPECT_TRUE(has({1, 2047, 2}));
                  EXPECT_TRUE(has({3, 0, 5}));
                  EXPECT_FALSE(has({1, 2048, 3}));
                  EXPECT_FALSE(has({2, 5, 4}));
                  EXPECT_TRUE(has({1, 2048, 111848}));
                }},
        // Nothing between an end measure and a later start measure: no steps,
        // nothing removed, only the closing record at the end measure.
        RunCase{"StartMeasureAfterEndMeasure",
                {4096, 4096, 4096},
                {{2, 0, 9}},
                Region(3, 0, 2, kToEnd),
                Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 150, kBeatPlain, kAfterStopAfter),
                [](const std::vector<Rec>& records, const fxhost::Document&) {
                  EXPECT_EQ(records, (std::vector<Rec>{{2, 0, 9}, {3, 0, 167772}}));
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The closing record lies outside the region: a second run over the same
// region does not remove it but adds another beside it.
TEST_F(Generation, RepeatedRunsAddClosingRecords) {
  UseScore({4096});
  const structUserPrefs prefs =
      Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 150, kBeatPlain, kAfterStopAfter);
  const std::vector<Rec> once = Run(prefs, Region(1, 0, 1, kToEnd));
  const std::vector<Rec> twice = Run(prefs, Region(1, 0, 1, kToEnd));
  ASSERT_EQ(twice.size(), once.size() + 1);
  EXPECT_EQ(document_.TempoRecordCount(2), 2);
  EXPECT_EQ(document_.TempoRecord(2, 1)->realTempo, 167772);
}

// A faulty host's region whose end lies before its start measures zero or
// less. There is no length to spread the change over: the run writes no
// stepped record (a division by D would fail) and still writes the closing one.
struct NoLengthCase {
  const char* name;
  EREGION region;
  int duration;  // what the region measures
  Rec closing;
  friend void PrintTo(const NoLengthCase& c, std::ostream* out) { *out << c.name; }
};

class NoLengthRegion : public Generation, public ::testing::WithParamInterface<NoLengthCase> {};

TEST_P(NoLengthRegion, WritesOnlyTheClosingRecord) {
  UseScore({4096, 4096});
  EREGION region = GetParam().region;
  ASSERT_EQ(QKTM_GetSelectionDuration(&region), GetParam().duration);
  EXPECT_EQ(Run(Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 150, kBeatPlain, kAfterStopAfter), region),
            std::vector<Rec>{GetParam().closing});
}

INSTANTIATE_TEST_SUITE_P(
    FaultyRegions, NoLengthRegion,
    ::testing::Values(
        NoLengthCase{"EndJustBeforeStart", Region(1, 2048, 1, 2047), 2047 + 1 - 2048, {1, 2048, 167772}},
        NoLengthCase{"EndWellBeforeStart", Region(1, 3000, 1, 999), 999 + 1 - 3000, {1, 1000, 167772}},
        // The end measure's end position counts from its measure's start: -4097 + 1 + (4096 - 4096).
        NoLengthCase{"EndPositionBeforeItsMeasure",
                     Region(1, 4096, 2, -4097),
                     (4096 - 4096) + (-4097 + 1),
                     {2, -4096, 167772}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Generation, NullArgumentsAreRefusedQuietly) {
  UseScore({4096}, {{1, 0, 1}});
  EREGION region = Region(1, 0, 1, kToEnd);
  structUserPrefs prefs =
      Prefs(kBeatQuarter, 100, kBeatPlain, kBeatQuarter, 150, kBeatPlain, kAfterStopAfter);
  EXPECT_EQ(QKTM_StartProcess(nullptr, &region), 0);
  EXPECT_EQ(QKTM_StartProcess(&prefs, nullptr), 0);
  EXPECT_EQ(AllRecords(document_), (std::vector<Rec>{{1, 0, 1}}));
}

}  // namespace

#include "fxhost/cli/commands/demo_score.h"

namespace fxhost::cli {

std::string_view DemoScoreJson() {
  // Tempo 111848 is a quarter at 100 per minute (100 * 1024 * 4096 / 60 * 16 /
  // 1000, truncated twice); 100663 is a quarter at 90.
  return R"({
  "measures": ["4/4", "4/4", "4/4", "4/4", "4/4", "4/4", "4/4", "4/4",
               "3/4", "3/4", "3/4", "4/4", "4/4", "4/4", "4/4", "4/4"],
  "tempo": [
    {"measure": 1, "position": 0, "tempo": 111848},
    {"measure": 9, "position": 0, "tempo": 100663}
  ]
})";
}

}  // namespace fxhost::cli

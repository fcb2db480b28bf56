#include "labels/print_labels.h"

#include <gtest/gtest.h>

#include "labels/label_fixture.h"
#include "labels/label_geometry.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::LabelCatalogue;
using testing::LabelSettings;

TEST(RenderLabelCopy, EveryStockAndFormatMatchesItsGolden) {
  for (int size = 1; size <= 6; ++size) {
    for (int format = 1; format <= 4; ++format) {
      const std::string name =
          "labels/stock" + std::to_string(size) + "_format" + std::to_string(format) + ".txt";
      SCOPED_TRACE(name);
      Catalogue catalogue = LabelCatalogue();
      const Settings settings = LabelSettings(size, format);
      const std::string bytes =
          RenderLabelCopy(catalogue, settings, CountLabels(catalogue, settings));
      testing::ExpectGolden(name, testing::ReadableBytes(bytes));
    }
  }
}

}  // namespace
}  // namespace quillmark

#include "libCore/controls/SparkleSource.h"

namespace Brio {

namespace {
SparkleSource* gSparkleSource = nullptr;
}

void SparkleSource::Install(SparkleSource* source) { gSparkleSource = source; }
SparkleSource* SparkleSource::Installed() { return gSparkleSource; }

} // namespace Brio

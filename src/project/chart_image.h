#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace bidsim::project {

class ResultChart;

enum class ChartImageFormat { Png, Svg };

// The format a file name asks for by its ending: .svg is SVG, anything else PNG.
ChartImageFormat chartImageFormatOf(const QString& path);

// The smallest and largest sides of a chart image, in pixels.
inline constexpr int kMinChartImageSide = 100;
inline constexpr int kMaxChartImageSide = 10000;

// The whole chart drawn at `size` pixels, as the bytes of a PNG or SVG file.
// Throws std::runtime_error when the image cannot be made.
QByteArray chartImageBytes(const ResultChart& chart, QSize size, ChartImageFormat format);

// Writes the chart image to `path` in the format its name asks for; an
// existing file stays as it was when writing fails (StorageError).
void writeChartImage(const ResultChart& chart, const QString& path, QSize size);

}  // namespace bidsim::project

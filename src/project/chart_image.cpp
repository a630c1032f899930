/*
 * Turns a ResultChart into PNG or SVG bytes at a checked pixel size and writes them to a file. The
 * format comes from the file name's ending, and the size is checked before any drawing starts.
 * Both formats paint the chart on a white background into an in-memory buffer, which
 * writeChartImage then hands to an atomic write.
 */
#include "project/chart_image.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <stdexcept>

#include "project/native_path.h"
#include "project/result_chart.h"
#include "storage/safe_file.h"

namespace bidsim::project {

ChartImageFormat chartImageFormatOf(const QString& path) {
    // The check ignores case, so "chart.SVG" is SVG, while a name with no ending, or one such as
    // "a.svg.png", is PNG.
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? ChartImageFormat::Svg : ChartImageFormat::Png;
}

namespace {

void checkSize(QSize size) {
    // Both sides must lie in the inclusive range, so 100 x 10000 passes and 99 x 500 throws.
    const auto fits = [](int side) { return side >= kMinChartImageSide && side <= kMaxChartImageSide; };
    if (!fits(size.width()) || !fits(size.height()))
        throw std::runtime_error(QStringLiteral("图表图片的宽和高须在 %1 到 %2 像素之间。")
                                     .arg(kMinChartImageSide)
                                     .arg(kMaxChartImageSide)
                                     .toStdString());
}

QByteArray pngBytes(const ResultChart& chart, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // For a size that passed checkSize, a null image means the pixel buffer could not be had; the
    // 10000 x 10000 maximum needs about 400 MB at four bytes a pixel.
    if (image.isNull()) throw std::runtime_error("内存不足，无法生成图表图片。");
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        chart.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("无法生成 PNG 图片。");
    return bytes;
}

QByteArray svgBytes(const ResultChart& chart, QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // The view box equals the size, so one chart unit is one SVG user unit.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(chart.title());
    svg.setResolution(96);  // the chart is laid out in 96-dpi units, as on the screen and in a PNG
    QPainter painter;
    if (!painter.begin(&svg)) throw std::runtime_error("无法生成 SVG 图片。");
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    chart.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return bytes;
}

}  // namespace

QByteArray chartImageBytes(const ResultChart& chart, QSize size, ChartImageFormat format) {
    checkSize(size);
    return format == ChartImageFormat::Svg ? svgBytes(chart, size) : pngBytes(chart, size);
}

void writeChartImage(const ResultChart& chart, const QString& path, QSize size) {
    const QByteArray bytes = chartImageBytes(chart, size, chartImageFormatOf(path));
    storage::writeFileAtomically(nativePath(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace bidsim::project

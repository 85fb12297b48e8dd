#include "platform/gfx/SvgRenderer.h"

#include <gtest/gtest.h>

#include "platform/gfx/RecordingCanvas.h"

namespace platform {
namespace {

TEST(SvgRenderer, WritesEachKindPixelExact) {
    RecordingCanvas canvas;
    canvas.FillSolidRect({0, 0, 20, 10}, Rgb(255, 0, 0));
    canvas.FrameRect({0, 0, 20, 10}, Brush::Solid(0));
    canvas.SelectPen(Pen::Dashed(Rgb(0, 0, 255)));
    canvas.MoveTo(0, 5);
    canvas.LineTo(20, 5);
    canvas.SelectPen(Pen::Solid(2, 0));
    canvas.SelectBrush(Brush::Hollow());
    canvas.Ellipse({0, 0, 10, 6});
    canvas.SetTextColor(Rgb(0, 128, 0));
    canvas.SetBkColor(Rgb(255, 255, 255));
    canvas.DrawText("a<b & \"c\"\x01", Rect{0, 0, 100, 13}, DT_SINGLELINE | DT_NOPREFIX);

    const std::string svg = SvgRenderer::Render(canvas.Primitives(), {100, 20});
    const char* expected[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"20\" "
        "viewBox=\"0 0 100 20\">\n",
        "<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" fill=\"#ff0000\"/>\n",
        "<rect x=\"0.5\" y=\"0.5\" width=\"19\" height=\"9\" fill=\"none\" stroke=\"#000000\" "
        "stroke-width=\"1\"/>\n",
        "<polyline points=\"0.5,5.5 20.5,5.5\" fill=\"none\" stroke=\"#0000ff\" "
        "stroke-width=\"1\" stroke-dasharray=\"6,2\"/>\n",
        "<ellipse cx=\"5\" cy=\"3\" rx=\"5\" ry=\"3\" fill=\"none\" stroke=\"#000000\" "
        "stroke-width=\"2\"/>\n",
        "<clipPath id=\"c1\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"13\"/></clipPath>\n",
        "<g clip-path=\"url(#c1)\"><rect x=\"0\" y=\"0\"",
        "fill=\"#ffffff\"/><text x=\"0\" y=\"11\" font-family=\"Liberation Sans, Sans Serif, sans-serif\" "
        "font-size=\"11px\" fill=\"#008000\" textLength=\"52\" "
        "lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">a&lt;b &amp; "
        "&quot;c&quot;</text></g>\n",
    };
    size_t at = 0;
    for (const char* part : expected) {
        SCOPED_TRACE(part);
        const size_t found = svg.find(part, at);
        ASSERT_NE(found, std::string::npos) << svg;
        at = found;
    }
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace platform

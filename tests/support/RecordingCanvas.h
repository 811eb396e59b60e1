// A canvas that keeps every figure drawn on it, in order, for tests of the network drawing.
#pragma once
#include "NetDrawing.h"

#include <string>
#include <vector>

class CRecordingCanvas : public CDrawCanvas {
public:
    enum class Kind { FillRect, Line, Polyline, Polygon, Ellipse, Pixel, Text };
    struct Call {
        Kind kind;
        std::vector<CDrawPoint> points;  // FillRect and Ellipse: top-left, bottom-right (excluded)
        CDrawPen pen;
        COLORREF fill = 0;   // fill, pixel or text colour
        std::string text;
        bool opaque = false;
        COLORREF background = 0;
        int width = 0;  // a fitted text's width, 0 for any other
    };

    void FillRect(int l, int t, int r, int b, COLORREF color) override {
        calls.push_back({Kind::FillRect, {{l, t}, {r, b}}, {}, color, {}, false, 0});
    }
    void Line(int x1, int y1, int x2, int y2, const CDrawPen& pen) override {
        calls.push_back({Kind::Line, {{x1, y1}, {x2, y2}}, pen, 0, {}, false, 0});
    }
    void Polyline(const std::vector<CDrawPoint>& points, const CDrawPen& pen) override {
        calls.push_back({Kind::Polyline, points, pen, 0, {}, false, 0});
    }
    void Polygon(const std::vector<CDrawPoint>& points, const CDrawPen& pen, COLORREF fill) override {
        calls.push_back({Kind::Polygon, points, pen, fill, {}, false, 0});
    }
    void Ellipse(int l, int t, int r, int b, const CDrawPen& pen, COLORREF fill) override {
        calls.push_back({Kind::Ellipse, {{l, t}, {r, b}}, pen, fill, {}, false, 0});
    }
    void SetPixel(int x, int y, COLORREF color) override { calls.push_back({Kind::Pixel, {{x, y}}, {}, color, {}, false, 0}); }
    void Text(int x, int y, const std::string& text, COLORREF color, bool opaque, COLORREF background) override {
        calls.push_back({Kind::Text, {{x, y}}, {}, color, text, opaque, background});
    }
    // Kept as a transparent text, with the width it may take.
    void FittedText(int x, int y, int width, const std::string& text, COLORREF color) override {
        calls.push_back({Kind::Text, {{x, y}}, {}, color, text, false, 0, width});
    }

    // The calls of a kind, in order; with a pen colour given, only those drawn in it.
    std::vector<Call> Of(Kind kind) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    std::vector<Call> Of(Kind kind, COLORREF penColor) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind && c.pen.color == penColor) out.push_back(c);
        return out;
    }
    // The texts drawn, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.kind == Kind::Text) out.push_back(c.text);
        return out;
    }

    std::vector<Call> calls;
};

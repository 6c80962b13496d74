/*
 * Draws a face from simple shapes around a centre, with every offset and width a share of one
 * radius so that it scales as a whole. Paint lays down the cheeks, then calls PaintEye once per
 * side and PaintMouth once, each choosing its shapes by enum value. Angles run clockwise from the
 * right with y down, so arcs around 90 degrees sag and arcs around 270 arch. The switches have no
 * default, so a new kind draws nothing until it gets a case.
 */
#include "scenes/art/PieceFaces.h"

#include <algorithm>

#include "render/PixelPainter.h"
#include "scenes/art/ArtColors.h"

namespace mergetide {
namespace {

using Brush = mt::PixelPainter::Brush;
using mt::Color;
using mt::Vec2;

const Color kWhite = Color::White();

// The lower half of a disc whose flat side is on top, through `top`: a laughing mouth.
float LowerHalfDisc(Vec2 p, Vec2 top, float radius) { return std::max((p - top).Length() - radius, top.y - p.y); }

}  // namespace

void PieceFaces::Paint(mt::PixelPainter& painter, Vec2 centre, float radius, Eyes eyes, Mouth mouth, Color body) {
  const float r = radius;
  // Rosy cheeks first, so eyes and mouth sit on top of them.
  Color cheek = ArtColors::WithAlpha(Color::Lerp(body, ArtColors::Hex(0xff4f86), 0.55f), 0.5f);
  // Atop confines the blurred blush to pixels that are already painted.
  Brush blush = Brush::Solid(cheek).Blurred(0.09f * r).With(mt::PixelPainter::Blend::Atop);
  painter.FillEllipse(centre + Vec2{-0.56f * r, 0.22f * r}, {0.14f * r, 0.09f * r}, 0, blush);
  painter.FillEllipse(centre + Vec2{0.56f * r, 0.22f * r}, {0.14f * r, 0.09f * r}, 0, blush);

  PaintEye(painter, centre + Vec2{-0.33f * r, 0.0f}, r, eyes, true);
  PaintEye(painter, centre + Vec2{0.33f * r, 0.0f}, r, eyes, false);
  PaintMouth(painter, centre + Vec2{0, 0.3f * r}, r, mouth, body);
}

// The point `at` is the eye's middle, and `left` means the viewer's left. Only Wink and Eager read
// it; the other kinds look the same on both sides. Small white dots go up and to the left of the
// pupil, on the side the body is lit from.
void PieceFaces::PaintEye(mt::PixelPainter& painter, Vec2 at, float r, Eyes eyes, bool left) {
  const Brush ink = Brush::Solid(ArtColors::Ink());
  const Brush shine = Brush::Solid(kWhite);
  const float line = 0.08f * r;
  switch (eyes) {
    case Eyes::Dots:
      painter.FillCircle(at, 0.115f * r, ink);
      painter.FillCircle(at + Vec2{-0.035f * r, -0.04f * r}, 0.042f * r, shine);
      break;
    case Eyes::Shiny:
      painter.FillEllipse(at, {0.135f * r, 0.165f * r}, 0, ink);
      painter.FillCircle(at + Vec2{-0.045f * r, -0.06f * r}, 0.058f * r, shine);
      painter.FillCircle(at + Vec2{0.05f * r, 0.065f * r}, 0.028f * r, shine.Faded(0.85f));
      break;
    case Eyes::Happy:
      // The arc from 200 to 340 degrees is the top of a circle, giving a closed, arched eye. Its
      // centre is moved down so that the visible curve stays near the eye's middle.
      painter.StrokeArc(at + Vec2{0, 0.06f * r}, 0.115f * r, 200, 340, line, ink);
      break;
    case Eyes::Wink:
      if (left) {
        // The open eye is borrowed from Shiny, so changes to that kind show here too. The other
        // eye is a "<" whose tip points to the middle of the face.
        PaintEye(painter, at, r, Eyes::Shiny, left);
      } else {
        painter.DrawPolyline({at + Vec2{0.09f * r, -0.1f * r}, at + Vec2{-0.08f * r, 0}, at + Vec2{0.09f * r, 0.1f * r}},
                             line, ink);
      }
      break;
    case Eyes::Sleepy:
      // The mirror of Happy: the lower part of a circle, moved up, reads as a drooping lid.
      painter.StrokeArc(at + Vec2{0, -0.05f * r}, 0.11f * r, 20, 160, line, ink);
      break;
    case Eyes::Surprised:
      painter.FillCircle(at, 0.16f * r, shine);
      painter.StrokeRing(at, 0.16f * r, 0.055f * r, ink);
      painter.FillCircle(at + Vec2{0, 0.02f * r}, 0.075f * r, ink);
      painter.FillCircle(at + Vec2{-0.025f * r, -0.01f * r}, 0.028f * r, shine);
      break;
    case Eyes::Eager:
      // Round eyes under raised brows: keen and cheerful.
      painter.FillCircle(at + Vec2{0, 0.02f * r}, 0.115f * r, ink);
      painter.FillCircle(at + Vec2{-0.03f * r, -0.02f * r}, 0.042f * r, shine);
      // The brow spans 35 degrees either side of straight up and is shifted slightly outwards,
      // which is why the sign depends on the side.
      painter.StrokeArc(at + Vec2{left ? -0.02f * r : 0.02f * r, -0.1f * r}, 0.14f * r, 235, 305, 0.06f * r, ink);
      break;
    case Eyes::Stars:
      painter.FillPolygon(mt::PixelPainter::StarPoints(at, 0.19f * r, 0.085f * r, 5), ink);
      painter.FillCircle(at + Vec2{-0.03f * r, -0.03f * r}, 0.03f * r, shine);
      break;
  }
}

void PieceFaces::PaintMouth(mt::PixelPainter& painter, Vec2 m, float r, Mouth mouth, Color body) {
  const Brush ink = Brush::Solid(ArtColors::Ink());
  const Color inside = ArtColors::Hex(0x7a2a45);
  // Mixing in 15 percent of the body colour ties the tongue to the piece.
  const Color tongue = Color::Lerp(ArtColors::Hex(0xff7d97), body, 0.15f);
  const float line = 0.07f * r;
  switch (mouth) {
    case Mouth::Smile:
      // The circle's centre lies above m, so the curve's lowest point is only 0.07 r below it.
      painter.StrokeArc(m + Vec2{0, -0.1f * r}, 0.17f * r, 25, 155, line, ink);
      break;
    case Mouth::BigSmile:
      painter.StrokeArc(m + Vec2{0, -0.16f * r}, 0.26f * r, 25, 155, line, ink);
      break;
    case Mouth::Small:
      painter.FillCircle(m + Vec2{0, 0.02f * r}, 0.055f * r, ink);
      break;
    case Mouth::Oh:
      painter.FillEllipse(m + Vec2{0, 0.03f * r}, {0.085f * r, 0.11f * r}, 0, Brush::Solid(inside));
      painter.StrokeRing(m + Vec2{0, 0.03f * r}, 0.095f * r, 0.04f * r, ink);
      painter.FillEllipse(m + Vec2{0, 0.09f * r}, {0.05f * r, 0.03f * r}, 0, Brush::Solid(tongue));
      break;
    case Mouth::Laugh:
    case Mouth::Grin: {
      const Vec2 top = m + Vec2{0, -0.05f * r};
      const float size = 0.22f * r;
      // Laugh and Grin share this open mouth and differ only in what fills it. The box passed to
      // FillShape has to enclose the whole shape.
      painter.FillShape(top - Vec2{size, size}, top + Vec2{size, size},
                        [=](Vec2 p) { return LowerHalfDisc(p, top, size); }, Brush::Solid(inside));
      if (mouth == Mouth::Laugh) {
        const Vec2 t = top + Vec2{0, size * 0.95f};
        // Taking the larger of two distances keeps only their overlap, so the tongue cannot leave
        // the mouth. For r = 100 the mouth is 22 deep and the tongue starts 7.7 below the flat
        // edge.
        painter.FillShape(top - Vec2{size, size}, top + Vec2{size, size},
                          [=](Vec2 p) { return std::max(LowerHalfDisc(p, top, size), (p - t).Length() - 0.6f * size); },
                          Brush::Solid(tongue));
      } else {
        const float teeth = 0.3f * size;
        // The same overlap with a limit on y leaves a white strip along the top, 30 percent of the
        // mouth's depth.
        painter.FillShape(top - Vec2{size, size}, top + Vec2{size, size},
                          [=](Vec2 p) { return std::max(LowerHalfDisc(p, top, size), p.y - (top.y + teeth)); },
                          Brush::Solid(kWhite));
      }
      // An ink rim keeps the mouth readable on light and dark bodies alike.
      painter.FillShape(top - Vec2{size + line, size + line}, top + Vec2{size + line, size + line},
                        [=](Vec2 p) { return std::fabs(LowerHalfDisc(p, top, size)) - 0.02f * r; }, ink);
      break;
    }
    case Mouth::Cat:
      painter.StrokeArc(m + Vec2{-0.09f * r, -0.05f * r}, 0.09f * r, 10, 170, line, ink);
      painter.StrokeArc(m + Vec2{0.09f * r, -0.05f * r}, 0.09f * r, 10, 170, line, ink);
      break;
    case Mouth::Tongue: {
      const Vec2 tc = m + Vec2{0.06f * r, 0.04f * r};
      const float tr = 0.085f * r;
      painter.FillShape(tc - Vec2{tr, tr}, tc + Vec2{tr, tr},
                        [=](Vec2 p) { return std::max((p - tc).Length() - tr, tc.y - p.y); }, Brush::Solid(tongue));
      painter.DrawLine(tc + Vec2{0, 0.01f * r}, tc + Vec2{0, 0.05f * r}, 0.025f * r,
                       Brush::Solid(ArtColors::Darker(tongue, 0.25f)));
      // Drawn after the tongue so that the smile's line hides its flat top edge.
      painter.StrokeArc(m + Vec2{0, -0.1f * r}, 0.17f * r, 25, 155, line, ink);
      break;
    }
  }
}

}  // namespace mergetide

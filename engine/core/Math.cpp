/*
 * Composes, inverts and builds affine frames, with the element at a given column and row stored in
 * m[column * 3 + row]. In a product the right-hand frame acts first, so (A * B).Apply(p) matches
 * A.Apply(B.Apply(p)) up to rounding. A frame from TRS likewise scales first, then rotates, then
 * moves.
 */
#include "engine/core/Math.h"

namespace eng {

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 3; ++row) {
      r.m[c * 3 + row] =
          m[0 * 3 + row] * o.m[c * 3 + 0] + m[1 * 3 + row] * o.m[c * 3 + 1] + m[2 * 3 + row] * o.m[c * 3 + 2];
    }
  }
  // With a left frame of scale 2 and t (1, 0, 0), an o.t of (3, 0, 0) becomes (7, 0, 0).
  r.t = Apply(o.t);
  return r;
}

Affine Affine::Inverse() const {
  const float a = m[0], b = m[3], c = m[6];
  const float d = m[1], e = m[4], f = m[7];
  const float g = m[2], h = m[5], i = m[8];
  // Cofactors of the first row, used both for the determinant and for the first column of the
  // inverse.
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Affine r;
  if (std::fabs(det) < 1e-12f) det = 1e-12f;  // a zero scale has no inverse; keep it finite
  const float inv = 1.0f / det;
  // rows of the inverse, stored column-major
  r.m[0] = A * inv;
  r.m[3] = -(b * i - c * h) * inv;
  r.m[6] = (b * f - c * e) * inv;
  r.m[1] = B * inv;
  r.m[4] = (a * i - c * g) * inv;
  r.m[7] = -(a * f - c * d) * inv;
  r.m[2] = C * inv;
  r.m[5] = -(a * h - b * g) * inv;
  r.m[8] = (a * e - b * d) * inv;
  // Needs the finished matrix part of r, since undoing R * p + t gives R^-1 * p - R^-1 * t. Scale
  // 2 with t (4, 0, 0) gives (-2, 0, 0).
  r.t = -r.ApplyVector(t);
  return r;
}

Affine Affine::TRS(Vec3 p, Vec3 euler, Vec3 s) {
  const float cx = std::cos(euler.x * kDeg2Rad), sx = std::sin(euler.x * kDeg2Rad);
  const float cy = std::cos(euler.y * kDeg2Rad), sy = std::sin(euler.y * kDeg2Rad);
  const float cz = std::cos(euler.z * kDeg2Rad), sz = std::sin(euler.z * kDeg2Rad);
  // R = Ry * Rx * Rz: rotate about z first, then x, then y.
  const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
  const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
  const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
  Affine a;
  // Scale multiplies whole columns, so it acts along the object's own axes before rotation.
  a.m[0] = r00 * s.x; a.m[1] = r10 * s.x; a.m[2] = r20 * s.x;
  a.m[3] = r01 * s.y; a.m[4] = r11 * s.y; a.m[5] = r21 * s.y;
  a.m[6] = r02 * s.z; a.m[7] = r12 * s.z; a.m[8] = r22 * s.z;
  a.t = p;
  return a;
}

}  // namespace eng

#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace velmoor {

/// 4 x 4 float matrix used as a 2-D rigid transform. Points are row vectors multiplied on the
/// left; the translation sits in M41, M42, M43. A new matrix is all zeros.
struct TMatrix {
    /// @name Elements
    /// The sixteen elements: Mrc is row r, column c.
    //@{
    float M11 = 0, M12 = 0, M13 = 0, M14 = 0;
    float M21 = 0, M22 = 0, M23 = 0, M24 = 0;
    float M31 = 0, M32 = 0, M33 = 0, M34 = 0;
    float M41 = 0, M42 = 0, M43 = 0, M44 = 0;
    //@}

    /// A matrix of the sixteen elements, row by row.
    static TMatrix Create(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                          float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                          float m43, float m44);
    /// A rotation about Z by an angle in radians (positive turns clockwise on screen, y down).
    static TMatrix CreateRotationZ(float radians);
    /// CreateRotationZ written into out.
    static void CreateRotationZRef(float radians, TMatrix& out);
    /// Writes identity with the given translation into out.
    static void CreateTranslation(float x, float y, float z, TMatrix& out);
    /// The inverse of m, written into out (out may be m).
    static void InvertRef(const TMatrix& m, TMatrix& out);
    /// The inverse of m.
    static TMatrix Invert(const TMatrix& m);
    /// The transpose of m, written into out.
    static void Transpose(const TMatrix& m, TMatrix& out);
    /// The product a·b, written into out (out may be a or b).
    static void Multiply(const TMatrix& a, const TMatrix& b, TMatrix& out);
    /// The element-wise sum a + b, written into out.
    static void AddRef(const TMatrix& a, const TMatrix& b, TMatrix& out);
    /// The first row (M11, M12, M13).
    Vector3 GetRight() const { return Vector3{M11, M12, M13}; }
    /// Sets the first row.
    void SetRight(const Vector3& v) { M11 = v.X; M12 = v.Y; M13 = v.Z; }
    /// The second row (M21, M22, M23).
    Vector3 GetUp() const { return Vector3{M21, M22, M23}; }
    /// Sets the second row.
    void SetUp(const Vector3& v) { M21 = v.X; M22 = v.Y; M23 = v.Z; }
    /// A copy of the shared identity matrix.
    static TMatrix Identity() { return s_identity; }
    /// A copy of this matrix.
    TMatrix Copy() const { return *this; }
    /// Copies this matrix into target.
    void CopyTo(TMatrix& target) const { target = *this; }
    /// The sixteen elements as text, row by row.
    std::string ToString() const;

    /// Creates the shared identity anew (engine start-up).
    static void InitIdentity();

    /// True when every element is equal.
    bool operator==(const TMatrix&) const = default;

private:
    static TMatrix s_identity;
};

}  // namespace velmoor

#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace velmoor {

// 4 x 4 float matrix used as a 2-D rigid transform. Points are row vectors multiplied on the
// left; the translation sits in M41, M42, M43. A new matrix is all zeros.
struct TMatrix {
    float M11 = 0, M12 = 0, M13 = 0, M14 = 0;
    float M21 = 0, M22 = 0, M23 = 0, M24 = 0;
    float M31 = 0, M32 = 0, M33 = 0, M34 = 0;
    float M41 = 0, M42 = 0, M43 = 0, M44 = 0;

    static TMatrix Create(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                          float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                          float m43, float m44);
    static TMatrix CreateRotationZ(float radians);
    static void CreateRotationZRef(float radians, TMatrix& out);
    // Writes identity with the given translation into out.
    static void CreateTranslation(float x, float y, float z, TMatrix& out);
    static void InvertRef(const TMatrix& m, TMatrix& out);
    static TMatrix Invert(const TMatrix& m);
    static void Transpose(const TMatrix& m, TMatrix& out);
    static void Multiply(const TMatrix& a, const TMatrix& b, TMatrix& out);
    static void AddRef(const TMatrix& a, const TMatrix& b, TMatrix& out);
    Vector3 GetRight() const { return Vector3{M11, M12, M13}; }
    void SetRight(const Vector3& v) { M11 = v.X; M12 = v.Y; M13 = v.Z; }
    Vector3 GetUp() const { return Vector3{M21, M22, M23}; }
    void SetUp(const Vector3& v) { M21 = v.X; M22 = v.Y; M23 = v.Z; }
    static TMatrix Identity() { return s_identity; }
    TMatrix Copy() const { return *this; }
    void CopyTo(TMatrix& target) const { target = *this; }
    std::string ToString() const;

    // Creates the shared identity anew (engine start-up).
    static void InitIdentity();

    bool operator==(const TMatrix&) const = default;

private:
    static TMatrix s_identity;
};

}  // namespace velmoor

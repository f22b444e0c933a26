/*
 * Pins down the element order, product order, inversion and identity test of the 4x4 matrix.
 * Expected values are worked by hand or follow from a matrix times its inverse being the identity.
 */
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/RandomMath.h"

namespace Zorvik::Test {

TEST(Matrix4x4, IsColumnMajorAndAppliesTheRightOperandFirst) {
    const Matrix4x4 move(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1);
    const Matrix4x4 quarterTurn(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // The turn takes (1, 2, 3) to (-2, 1, 3) and the move then gives (8, 21, 33). In the other
    // order the move gives (11, 22, 33) first.
    EXPECT_EQ(move * quarterTurn * Vector4(1, 2, 3, 1), Vector4(8, 21, 33, 1));
    EXPECT_EQ(quarterTurn * move * Vector4(1, 2, 3, 1), Vector4(-22, 11, 33, 1));
}

TEST(Matrix4x4, InvertsGeneralMatrices) {
    RandomMath random;
    for (int i = 0; i < 100; ++i) {
        // A heavy diagonal keeps it far from singular.
        Matrix4x4 matrix;
        // The diagonal ends up in 4 to 6 and the other three elements of a row add up to at most
        // 3, so an inverse exists.
        for (float& element : matrix.elements)
            element = 5 * element + random.between(-1, 1);
        Matrix4x4 inverse = matrix;
        inverse.invert();
        EXPECT_MATRIX_NEAR(matrix * inverse, Matrix4x4());
    }
}

TEST(Matrix4x4, OnlyAZeroDeterminantIsSingular) {
    LogCapture log;
    Matrix4x4 matrix;
    // The determinant is 1e-20 here, so comparing it with a tolerance instead of 0 would refuse
    // this matrix.
    matrix(1, 1) = 1e-20f;
    EXPECT_FLOAT_EQ(matrix.inverse()(1, 1), 1e20f);
    matrix(1, 1) = 0;
    matrix.invert();
    EXPECT_EQ(log.errors(), LogCapture::Lines{"Matrix Inverse: Determinant is 0, matrix cannot be inverted"});
}

TEST(Matrix4x4, IsIdentityLooksAtEveryElement) {
    for (uint32_t i = 0; i < 16; ++i) {
        Matrix4x4 matrix;
        // The tolerance must lie between these two steps, off the diagonal as well as on it.
        matrix[i] += 1e-8f;
        EXPECT_TRUE(matrix.isIdentity()) << i;
        matrix[i] += 1e-6f;
        EXPECT_FALSE(matrix.isIdentity()) << i;
    }
}

} // namespace Zorvik::Test

/*
 * Checks how Matrix maps points and combines transformations: each call such as translate, rotateX
 * or scaleY acts after those already made, so a point goes through them in call order. The
 * table-driven cases fix the direction of each rotation with worked points. The other tests pin
 * down exact arithmetic: the angle conversion, translation being scaled, copying, transform and
 * multiply working in place, the order of products and the left-to-right order of sums. Results
 * are read only through transform, which takes the output first and the input second.
 */
#include "matrix/Matrix.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Operation = std::function<void(Matrix&)>;

// Wraps the out-parameter form of transform, which writes into its first argument, so that a
// mapped point can be used as a value.
Point3d mapped(const Matrix& matrix, Point3d p) {
    Point3d result;
    matrix.transform(result, p);
    return result;
}

// Compares coordinate by coordinate. The default tolerance absorbs rounding from sines, cosines
// and products; a tolerance of 0 demands equality.
void expectNear(Point3d actual, Point3d expected, Real tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Mapping the origin shows the translation, and each unit point shows one row plus the
// translation. The last two points mix signs, fractions and sizes.
const std::vector<Point3d> samplePoints{{0, 0, 0}, {1, 0, 0},    {0, 1, 0},
                                        {0, 0, 1}, {3.5, -2, 7}, {-120, 45.25, -0.125}};

// Combines rotations about two axes, a translation and unequal scales, so the tests that use it
// see all three kinds of operation together.
Matrix mixedMatrix() {
    Matrix matrix;
    matrix.rotateZ(30);
    matrix.translate(5, -2, 1);
    matrix.scaleX(2);
    matrix.rotateX(-75);
    matrix.scale(1, 0.5, 3);
    return matrix;
}

TEST(MatrixTest, IdentityMapsEveryPointUnchanged) {
    const Matrix identity;
    for (const Point3d& p : samplePoints) {
        const Point3d result = mapped(identity, p);
        EXPECT_EQ(result.x, p.x);
        EXPECT_EQ(result.y, p.y);
        EXPECT_EQ(result.z, p.z);
    }
}

// One named case. Its operations run on a fresh identity matrix in list order, and the last
// argument of the instantiation turns the name into the test name.
struct MappingCase {
    const char* name;
    std::vector<Operation> operations;
    Point3d input;
    Point3d expected;
};

class MatrixMappingTest : public testing::TestWithParam<MappingCase> {};

TEST_P(MatrixMappingTest, MapsThePoint) {
    Matrix matrix;
    for (const Operation& operation : GetParam().operations) {
        operation(matrix);
    }
    expectNear(mapped(matrix, GetParam().input), GetParam().expected);
}

const Operation translate123 = [](Matrix& m) { m.translate(1, 2, 3); };
const Operation translateX1 = [](Matrix& m) { m.translate(1, 0, 0); };
const Operation rotateX90 = [](Matrix& m) { m.rotateX(90); };
const Operation rotateY90 = [](Matrix& m) { m.rotateY(90); };
const Operation rotateZ90 = [](Matrix& m) { m.rotateZ(90); };

// Worked order: translateX1 then rotateZ90 moves the origin to (1, 0, 0) and then turns it to (0,
// 1, 0), while the reverse order leaves it at (1, 0, 0). With scaleY(0) after translate123, (7, 8,
// 9) becomes (8, 10, 12) and then (8, 0, 12), so the translation is scaled as well.
INSTANTIATE_TEST_SUITE_P(
    Examples, MatrixMappingTest,
    testing::Values(
        MappingCase{"Translate", {translate123}, {0, 0, 0}, {1, 2, 3}},
        MappingCase{"TranslateThenRotateTurnsTheTranslation",
                    {translateX1, rotateZ90},
                    {0, 0, 0},
                    {0, 1, 0}},
        MappingCase{"RotateThenTranslate", {rotateZ90, translateX1}, {0, 0, 0}, {1, 0, 0}},
        MappingCase{"RotateZTurnsXTowardY", {rotateZ90}, {1, 0, 0}, {0, 1, 0}},
        MappingCase{"RotateXTurnsYTowardZ", {rotateX90}, {0, 1, 0}, {0, 0, 1}},
        MappingCase{"RotateYTurnsZTowardX", {rotateY90}, {0, 0, 1}, {1, 0, 0}},
        MappingCase{"RotateYTurnsXAwayFromZ", {rotateY90}, {1, 0, 0}, {0, 0, -1}},
        MappingCase{"TranslateAlongEachAxis",
                    {[](Matrix& m) { m.translateX(4); }, [](Matrix& m) { m.translateY(-5); },
                     [](Matrix& m) { m.translateZ(6); }},
                    {1, 1, 1},
                    {5, -4, 7}},
        MappingCase{"ScaleYByZeroFlattensTranslationToo",
                    {translate123, [](Matrix& m) { m.scaleY(0); }},
                    {7, 8, 9},
                    {8, 0, 12}},
        MappingCase{"NegativeScaleMirrors",
                    {[](Matrix& m) { m.scaleZ(-2); }, [](Matrix& m) { m.scaleX(3); }},
                    {1, 1, 1},
                    {3, 1, -2}}),
    [](const testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

// The expected entries use the same conversion, (90 / 180) times the pi value below. Exact
// equality means rotateZ lands on the same doubles, with the cosine in r11 and the sine in r12.
TEST(MatrixTest, RotationUsesPiAsTheFileRealHoldsIt) {
    Matrix matrix;
    matrix.rotateZ(90);
    const Real angle = (90.0 / 180) * 3.1415926535883045;
    EXPECT_EQ(matrix.r11, std::cos(angle));
    EXPECT_EQ(matrix.r12, std::sin(angle));
    EXPECT_NE(matrix.r11, 0.0); // the residue of the rounded pi
    EXPECT_NEAR(matrix.r11, 0.0, 1e-11);
}

// Scaling after a translation multiplies tx, ty and tz as well: (1, 1, 1) times (2, 3, 4).
TEST(MatrixTest, ScaleMultipliesTheTranslationRow) {
    Matrix matrix;
    matrix.translate(1, 1, 1);
    matrix.scale(2, 3, 4);
    EXPECT_EQ(matrix.tx, 2);
    EXPECT_EQ(matrix.ty, 3);
    EXPECT_EQ(matrix.tz, 4);
}

// Because the origin and the unit points are among the samples, the exact comparison reaches the
// translation and every row of the copy.
TEST(MatrixTest, CopyTakesAllTwelveFields) {
    const Matrix source = mixedMatrix();
    Matrix copy;
    copy.copyFrom(source);
    for (const Point3d& p : samplePoints) {
        const Point3d expected = mapped(source, p);
        const Point3d actual = mapped(copy, p);
        EXPECT_EQ(actual.x, expected.x);
        EXPECT_EQ(actual.y, expected.y);
        EXPECT_EQ(actual.z, expected.z);
    }
}

// Writes the result over its own input. Exact equality with the out-of-place result requires
// transform to read all of the input before it writes.
TEST(MatrixTest, TransformMayWriteIntoItsInput) {
    const Matrix matrix = mixedMatrix();
    for (Point3d p : samplePoints) {
        const Point3d expected = mapped(matrix, p);
        matrix.transform(p, p);
        EXPECT_EQ(p.x, expected.x);
        EXPECT_EQ(p.y, expected.y);
        EXPECT_EQ(p.z, expected.z);
    }
}

// The matrix multiplies by itself, so the factor is also the result being written. The square must
// map a point like the original applied twice.
TEST(MatrixTest, MultiplyBySelfSquaresTheMatrix) {
    const Matrix original = mixedMatrix();
    Matrix squared = original;
    squared.multiply(squared);
    for (const Point3d& p : samplePoints) {
        expectNear(mapped(squared, p), mapped(original, mapped(original, p)));
    }
}

// setProduct(first, second) and first.multiply(second) must both map a point first by first and
// then by second.
TEST(MatrixTest, ProductsMapLikeOneMatrixAfterTheOther) {
    const Matrix first = mixedMatrix();
    Matrix second;
    second.rotateY(40);
    second.translate(-3, 9, 0.5);
    second.scaleZ(-1.5);

    Matrix product;
    product.setProduct(first, second);
    Matrix multiplied = first;
    multiplied.multiply(second);
    for (const Point3d& p : samplePoints) {
        const Point3d expected = mapped(second, mapped(first, p));
        expectNear(mapped(product, p), expected);
        expectNear(mapped(multiplied, p), expected);
    }
}

// Sums run left to right: (1e16 + 1) - 1e16 is 0 in doubles, 1e16 + (1 - 1e16) is not.
TEST(MatrixTest, SumsRunLeftToRight) {
    Matrix matrix;
    // With r21 and r31 also set to 1, result.x = x * r11 + y * r21 + z * r31 + tx sums the three
    // coordinates plus a tx of 0.
    matrix.r11 = 1, matrix.r21 = 1, matrix.r31 = 1;
    Point3d result;
    matrix.transform(result, {1e16, 1, -1e16});
    EXPECT_EQ(result.x, 0.0);

    Matrix rowSource;
    rowSource.r11 = 1e16, rowSource.r12 = 1, rowSource.r13 = -1e16;
    Matrix columnSource;
    columnSource.r11 = 1, columnSource.r21 = 1, columnSource.r31 = 1;
    Matrix product;
    // product.r11 is row 1 of rowSource times column 1 of columnSource, so it adds the same three
    // terms in the same order.
    product.setProduct(rowSource, columnSource);
    EXPECT_EQ(product.r11, 0.0);
}

} // namespace

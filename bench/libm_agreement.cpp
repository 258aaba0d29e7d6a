// Prints, for a fixed sequence of a million arguments of each, the bits of
// what the C library's sin, cos and pow return, one argument a line: the
// functions the programs call, on arguments of the kind they meet. Built for
// two platforms, two runs differ exactly where their C libraries do
// (bench/libm_agreement.sh compares them). The arguments come from integer
// arithmetic and exact conversions, so they are the same bits everywhere.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::uint64_t state = 0x9E3779B97F4A7C15u;

// A uniform double in [0, 1) from a xorshift generator.
double unit()
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) * 0x1p-53;
}

unsigned long long bits(double value)
{
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

}  // namespace

int main()
{
    const double pi = 4 * std::atan(1.0);
    for (int i = 0; i < 1000000; ++i) {
        // A bearing or tilt from -360 to 360 degrees, turned into radians as
        // the programs turn it; a radicand dr^2 - rise^2 of the respacing, from
        // 0 to 10^4; and a value squared, from -100 to 100.
        const double angle = ((-360 + 720 * unit()) * pi) / 180;
        const double radicand = 10000 * unit();
        const double value = -100 + 200 * unit();
        std::printf("%016llx %016llx %016llx %016llx\n", bits(std::sin(angle)), bits(std::cos(angle)),
                    bits(std::pow(radicand, 0.5)), bits(std::pow(value, 2)));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

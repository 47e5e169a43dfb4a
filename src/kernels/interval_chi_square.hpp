#pragma once
// The chi-square distribution of the interval and test kernels, from Boost.Math. A quantile or
// tail out of range is a value (0, inf or NaN) for the caller to judge, never an exception out
// of a kernel. Worked in double precision, not long double: the results are kept as singles,
// and a tail at every lag of a long correlogram costs several times as much in long double.
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/policies/policy.hpp>

namespace tv::interval_detail {

namespace bp = boost::math::policies;
using Quiet = bp::policy<bp::domain_error<bp::ignore_error>, bp::overflow_error<bp::ignore_error>,
                         bp::underflow_error<bp::ignore_error>, bp::evaluation_error<bp::ignore_error>,
                         bp::pole_error<bp::ignore_error>, bp::promote_double<false>>;
using ChiSquared = boost::math::chi_squared_distribution<double, Quiet>;

}  // namespace tv::interval_detail

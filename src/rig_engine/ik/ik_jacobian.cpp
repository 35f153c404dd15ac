#include "rig_engine/ik/ik_jacobian.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <Eigen/SVD>

namespace rig_engine {

namespace {

constexpr double kSingularThreshold = 1e-10;
// Largest angle change of one SDLS update (radians).
constexpr double kMaxAngleChange = 0.785;
constexpr double kSdlsGain = 0.8;
constexpr double kDlsDivisor = 0.1;
constexpr double kDlsMaxDampingSquared = 10.0;

// Σ over the 3-row blocks of column of the block's Euclidean norm.
template <class Column>
double blockNormSum(const Column& column) {
    double sum = 0.0;
    for (Eigen::Index b = 0; b + 2 < column.size(); b += 3) sum += column.template segment<3>(b).norm();
    return sum;
}

}  // namespace

struct IK_jacobian::Decomposition {
    Eigen::JacobiSVD<Eigen::MatrixXd> svd;
    Eigen::MatrixXd transposed_jacobian;
};

IK_jacobian::IK_jacobian() : decomposition_(::common::PimplPtr<Decomposition>::make()) {}
IK_jacobian::IK_jacobian(IK_jacobian&&) noexcept = default;
IK_jacobian& IK_jacobian::operator=(IK_jacobian&&) noexcept = default;
IK_jacobian::~IK_jacobian() = default;

void IK_jacobian::ArmMatrices(int dof, int task_size) {
    dof_count_ = dof;
    task_size_ = task_size;
    jacobian_.setZero(task_size, dof);
    // Zeroed though every solve rewrites them, so nothing reads stale memory before the first.
    angle_update_.setZero(dof);
    step_update_.resize(dof);
    norm_weight_.setZero(dof);
    column_norm_.setZero(dof);
    beta_.resize(task_size);
    dof_weight_.setOnes(dof);
    dof_weight_sqrt_.setOnes(dof);
    transposed_ = task_size < dof;
    const int k = std::min(task_size, dof);
    singular_values_.resize(k);
    projected_beta_.resize(k);
    left_vectors_.resize(task_size, k);
    right_vectors_.resize(dof, k);
    if (!decomposition_) decomposition_ = ::common::PimplPtr<Decomposition>::make();
    const unsigned options = Eigen::ComputeThinU | Eigen::ComputeThinV;
    if (transposed_) {
        decomposition_->transposed_jacobian.resize(dof, task_size);
        decomposition_->svd = Eigen::JacobiSVD<Eigen::MatrixXd>(dof, task_size, options);
    } else {
        decomposition_->transposed_jacobian.resize(0, 0);
        decomposition_->svd = Eigen::JacobiSVD<Eigen::MatrixXd>(task_size, dof, options);
    }
}

void IK_jacobian::SetBetas(int id, int, const Eigen::Vector3d& v) {
    beta_.segment<3>(id) = v;
}

void IK_jacobian::SetDerivatives(int id, int dof_id, const Eigen::Vector3d& v, double norm_weight) {
    jacobian_.col(dof_id).segment<3>(id) = v * dof_weight_sqrt_[dof_id];
    norm_weight_[dof_id] = norm_weight;
}

void IK_jacobian::SetDoFWeight(int dof, double w) {
    dof_weight_[dof] = w;
    dof_weight_sqrt_[dof] = std::sqrt(w);
}

void IK_jacobian::Lock(int dof_id, double delta) {
    beta_ -= jacobian_.col(dof_id) * delta;
    jacobian_.col(dof_id).setZero();
    column_norm_[dof_id] = 0.0;
    angle_update_[dof_id] = 0.0;
}

void IK_jacobian::decompose() {
    auto& svd = decomposition_->svd;
    const unsigned options = Eigen::ComputeThinU | Eigen::ComputeThinV;
    if (transposed_) {
        // The tall side is decomposed: Jᵀ = A S Bᵀ gives J = B S Aᵀ.
        decomposition_->transposed_jacobian.noalias() = jacobian_.transpose();
        svd.compute(decomposition_->transposed_jacobian, options);
        left_vectors_ = svd.matrixV();
        right_vectors_ = svd.matrixU();
    } else {
        svd.compute(jacobian_, options);
        left_vectors_ = svd.matrixU();
        right_vectors_ = svd.matrixV();
    }
    singular_values_ = svd.singularValues();
}

void IK_jacobian::Invert() {
    decompose();
    if (use_sdls_) {
        InvertSDLS();
    } else {
        InvertDLS();
    }
}

void IK_jacobian::InvertSDLS() {
    angle_update_.setZero();
    for (int j = 0; j < dof_count_; ++j) column_norm_[j] = blockNormSum(jacobian_.col(j));
    for (Eigen::Index i = 0; i < singular_values_.size(); ++i) {
        const double w = singular_values_[i];
        if (w <= kSingularThreshold) continue;
        const double n = blockNormSum(left_vectors_.col(i));
        const double alpha = left_vectors_.col(i).dot(beta_);
        double m = 0.0;
        double largestStep = 0.0;
        for (int j = 0; j < dof_count_; ++j) {
            const double v = right_vectors_(j, i);
            step_update_[j] = alpha / w * v;
            m += std::abs(v) * column_norm_[j];
            largestStep = std::max(largestStep, std::abs(step_update_[j]) * dof_weight_sqrt_[j]);
        }
        m /= w;
        // The angle budget of this value shrinks with how little the task moves per unit dof change.
        const double gamma = n < m ? kMaxAngleChange * n / m : kMaxAngleChange;
        const double damp = gamma < largestStep ? gamma / largestStep : 1.0;
        for (int j = 0; j < dof_count_; ++j) {
            angle_update_[j] += kSdlsGain * std::min(1.0, damp / dof_weight_[j]) * step_update_[j];
        }
    }
    double largest = 0.0;
    for (int j = 0; j < dof_count_; ++j) {
        angle_update_[j] *= dof_weight_[j];
        largest = std::max(largest, std::abs(angle_update_[j]));
    }
    if (largest > kMaxAngleChange) angle_update_ *= kMaxAngleChange / (largest + kMaxAngleChange);
}

void IK_jacobian::InvertDLS() {
    const double x = beta_.norm() / kDlsDivisor;
    double smallest = std::numeric_limits<double>::max();
    for (Eigen::Index i = 0; i < singular_values_.size(); ++i) {
        if (singular_values_[i] > kSingularThreshold) smallest = std::min(smallest, singular_values_[i]);
    }
    double lambda = 0.0;
    if (smallest <= x / 2) {
        lambda = x / 2;
    } else if (smallest < x) {
        lambda = std::sqrt(smallest * (x - smallest));
    }
    const double lambdaSquared = std::min(lambda * lambda, kDlsMaxDampingSquared);
    projected_beta_.noalias() = left_vectors_.transpose() * beta_;
    angle_update_.setZero();
    for (Eigen::Index i = 0; i < singular_values_.size(); ++i) {
        const double w = singular_values_[i];
        if (w <= kSingularThreshold) continue;
        projected_beta_[i] *= w / (w * w + lambdaSquared);
        angle_update_ += projected_beta_[i] * right_vectors_.col(i);
    }
    angle_update_.array() *= dof_weight_.array();
}

double IK_jacobian::AngleUpdateNorm() const {
    double largest = 0.0;
    for (int j = 0; j < dof_count_; ++j) largest = std::max(largest, std::abs(angle_update_[j] * norm_weight_[j]));
    return largest;
}

}  // namespace rig_engine

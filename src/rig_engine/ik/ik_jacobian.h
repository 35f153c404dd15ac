#pragma once

#include <Eigen/Core>

#include "common/pimpl_ptr.h"

namespace rig_engine {

// One linearised inverse-kinematics problem: the Jacobian J of 3-D end-effector positions
// with respect to a chain's dofs and the wanted end-effector displacement β, inverted by a
// damped pseudo-inverse from J's singular value decomposition into the dof update Δθ.
// Arm once for a shape, then fill and invert any number of times without allocating.
class IK_jacobian {
public:
    IK_jacobian();
    IK_jacobian(IK_jacobian&&) noexcept;
    IK_jacobian& operator=(IK_jacobian&&) noexcept;
    ~IK_jacobian();

    // Sizes every matrix for dof columns and task_size rows (three per end effector), zeroes J
    // and resets every dof weight to 1.
    void ArmMatrices(int dof, int task_size);
    // β rows id … id + 2 := v. The second argument is unused.
    void SetBetas(int id, int, const Eigen::Vector3d& v);
    // J rows id … id + 2 of column dof_id := v · √W[dof_id]; records the dof's norm weight.
    void SetDerivatives(int id, int dof_id, const Eigen::Vector3d& v, double norm_weight);
    // The dof's weight W (set before its derivatives).
    void SetDoFWeight(int dof, double w);
    // Freezes a dof at the change delta (radians): its share moves into β, its column is zeroed.
    void Lock(int dof_id, double delta);
    // Decomposes J, then inverts by SDLS or DLS as use_sdls() says.
    void Invert();
    // Selectively damped least squares on the last decomposition.
    void InvertSDLS();
    // Damped least squares on the last decomposition.
    void InvertDLS();
    // Δθ of one dof (radians).
    double AngleUpdate(int dof_id) const { return angle_update_[dof_id]; }
    // max |Δθ[j] · norm weight[j]|; 0 without dofs.
    double AngleUpdateNorm() const;

    bool use_sdls() const { return use_sdls_; }
    void set_use_sdls(bool use) { use_sdls_ = use; }
    int dof_count() const { return dof_count_; }
    int task_size() const { return task_size_; }
    // True when there are fewer task rows than dofs: Jᵀ is decomposed.
    bool transposed() const { return transposed_; }
    const Eigen::MatrixXd& jacobian() const { return jacobian_; }
    const Eigen::VectorXd& beta() const { return beta_; }
    const Eigen::VectorXd& angle_update() const { return angle_update_; }
    // The singular values of J from the last Invert.
    const Eigen::VectorXd& singular_values() const { return singular_values_; }
    // U (task space) and V (dof space) of the last Invert.
    const Eigen::MatrixXd& left_vectors() const { return left_vectors_; }
    const Eigen::MatrixXd& right_vectors() const { return right_vectors_; }

private:
    void decompose();

    int dof_count_ = 0;
    int task_size_ = 0;
    bool transposed_ = false;
    Eigen::MatrixXd jacobian_;
    Eigen::VectorXd beta_;
    Eigen::VectorXd angle_update_;
    Eigen::VectorXd norm_weight_;
    Eigen::VectorXd singular_values_;
    Eigen::MatrixXd left_vectors_;
    Eigen::MatrixXd right_vectors_;
    Eigen::VectorXd projected_beta_;
    bool use_sdls_ = true;
    Eigen::VectorXd column_norm_;
    Eigen::VectorXd step_update_;
    Eigen::VectorXd dof_weight_;
    Eigen::VectorXd dof_weight_sqrt_;
    // The decomposition object and the transposed copy of J, sized by ArmMatrices so that
    // Invert allocates nothing; kept out of this header for Eigen's SVD module.
    struct Decomposition;
    ::common::PimplPtr<Decomposition> decomposition_;
};

}  // namespace rig_engine

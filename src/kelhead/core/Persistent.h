#pragma once
// Root of the class chain: TObject gives a virtual destructor and class name,
// TPersistent is what published properties can be declared on.

#include <stdexcept>
#include <string>

namespace kelhead {

struct TClassInfo;

class TObject {
 public:
  virtual ~TObject() = default;
  virtual std::string ClassName() const;
};

class TPersistent : public TObject {
 public:
  // The published-property declaration of the dynamic class.
  virtual const TClassInfo& ClassInfo() const;
  static const TClassInfo& StaticClassInfo();
  std::string ClassName() const override;
};

// Misuse of the framework (no parent window, bad argument) raises this.
class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelhead

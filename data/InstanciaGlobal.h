#pragma once
// A global object created the first time it is referenced and released on request
// (the session end releases the global objects together).

#include <memory>

template <class T>
class InstanciaGlobal {
 public:
  T& get() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }
  void libera() { p_.reset(); }

 private:
  std::unique_ptr<T> p_;
};

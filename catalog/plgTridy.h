// The one registry of classes that catalog records name (action sets, editor forms): a name resolves
// to a factory. The classes register themselves where they are written; the catalog only names them.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "plgChyba.h"

class TplgRegistrTrid {
 public:
  //! Registers (or replaces) the factory of `jmeno` producing objects of the base class Base.
  template <class Base, class... Args>
  void Registruj(const std::string& jmeno, std::function<std::unique_ptr<Base>(Args...)> tovarna) {
    FTovarny[jmeno] = Zaznam{std::type_index(typeid(Tovarna<Base, Args...>)), std::move(tovarna)};
  }
  //! Registers the class Derived under `jmeno` as a Base constructed from Args.
  template <class Base, class Derived, class... Args>
  void RegistrujTridu(const std::string& jmeno) {
    Registruj<Base, Args...>(jmeno, Tovarna<Base, Args...>([](Args... a) {
                               return std::make_unique<Derived>(std::forward<Args>(a)...);
                             }));
  }
  //! True when a class of this name is registered.
  bool Zna(std::string_view jmeno) const { return FTovarny.find(std::string(jmeno)) != FTovarny.end(); }
  //! Creates the class named `jmeno`; an unknown name or one registered for another base throws EPlgChyba.
  template <class Base, class... Args>
  std::unique_ptr<Base> Vytvor(std::string_view jmeno, Args... a) const {
    auto it = FTovarny.find(std::string(jmeno));
    if (it == FTovarny.end()) throw EPlgChyba("Neregistrovaná třída " + std::string(jmeno) + " !");
    if (it->second.Typ != std::type_index(typeid(Tovarna<Base, Args...>)))
      throw EPlgChyba("Třída " + std::string(jmeno) + " je registrována pro jiný druh objektu !");
    return std::any_cast<const Tovarna<Base, Args...>&>(it->second.Tovarna)(std::forward<Args>(a)...);
  }

 private:
  template <class Base, class... Args>
  using Tovarna = std::function<std::unique_ptr<Base>(Args...)>;
  struct Zaznam {
    std::type_index Typ = std::type_index(typeid(void));
    std::any Tovarna;
  };
  std::map<std::string, Zaznam, std::less<>> FTovarny;
};

//! The process's class registry.
TplgRegistrTrid& RegistrTrid();

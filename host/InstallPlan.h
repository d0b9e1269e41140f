// What an installation does to a database, gathered by orbeno-host from the batches the plug-in runs: the
// numbered lines it prints, the changes that make a dry run's verdict, and the plan written as a script.
#pragma once
#include <string>
#include <vector>

namespace host {

//! Where a batch of an installation comes from.
enum class PlanSource {
  Changes,        //!< a script review of changes (structure, programmable objects, change scripts)
  Registrations,  //!< the review of the registrations that every installation writes again
  Installation,   //!< the installation itself, outside any review: its records, journal and step titles
};

//! The first line of a batch that says something (the transaction around a statement says nothing of it),
//! and the number of lines of the batch.
struct BatchHead {
  std::string first;
  std::size_t lines = 1;
};
BatchHead headOf(const std::string& sql);

//! True when the batch holds nothing but comments and blanks: it runs nothing.
bool onlyComments(const std::string& sql);

class InstallPlan {
 public:
  struct Batch {
    std::string text;
    PlanSource source = PlanSource::Installation;
    //! The batch's number among the printed statements; 0 for a title.
    int number = 0;
    //! Nothing but comments: a title, or a review's note of what the database holds.
    bool comment = false;
    //! A registration that wrote more than it found (a missing row or column, another value): a change.
    bool changedDatabase = false;
  };

  //! Records the next batch. A one-line comment run by the installation or among the registrations is the
  //! title of a step or group (number 0); every other batch gets the next number.
  const Batch& add(const std::string& sql, PlanSource source);
  //! The last batch, a registration, changed what the database holds.
  void lastChangedDatabase() {
    if (!batches_.empty()) batches_.back().changedDatabase = true;
  }
  //! The host was asked to import a file of forms, filters or descriptions.
  void addImport(const std::string& file) { imports_.push_back(file); }

  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<std::string>& imports() const { return imports_; }
  //! The batches of reviews of changes that run something, and the registrations that changed the
  //! database: what the database lacks or has otherwise.
  std::vector<const Batch*> changes() const;
  //! The batches of `source` that run something.
  int count(PlanSource source) const;
  //! The registrations that changed the database.
  int changedRegistrations() const;
  //! The database differs from what the installation makes of it: a change would run or a file be imported.
  bool differs() const { return !changes().empty() || !imports_.empty(); }

  //! Every batch in order as one T-SQL script in UTF-8 with a byte order mark: `heading` as comment lines,
  //! then each batch followed by a line "GO", lines ending in CR LF. A string whose value holds a line break
  //! is written so that the value stays exact whatever a tool does with the line ends (see planText in the
  //! source). Throws std::invalid_argument when a batch holds a line that a script tool would take for the
  //! separator or a command of its own.
  std::string script(const std::vector<std::string>& heading) const;

 private:
  std::vector<Batch> batches_;
  std::vector<std::string> imports_;
  int numbered_ = 0;
};

}  // namespace host
